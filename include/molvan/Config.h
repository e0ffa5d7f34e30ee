#pragma once

#include "molvan/Approval.h"
#include "molvan/Environment.h"
#include "molvan/Error.h"
#include "molvan/ErrorInfo.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace molvan {

namespace ui {
class ViewController;
}

// The host's configuration of one checkout: the merchant's client ID, the order's pay token, the
// environment, the app's URI scheme and universal link, the presenter and the callbacks. Callbacks run on
// the main thread.
//
// A reference object: the checkout keeps this very configuration for the session, so a callback the host
// replaces afterwards is the one later events call. The pay token is copied out when the configuration is
// handed over. What it holds lives in the library, behind the handle.
//
//   auto config = Config::make("client-id", "EC-123", "https://shop.example/app", "shop",
//       [](const std::shared_ptr<const Approval>& a) { ship(a->ecToken()); },
//       [] { backToCart(); },
//       [](const std::shared_ptr<const ErrorInfo>& e) { show(e->reason().value_or("")); },
//       Environment::sandbox);
//   config->setOnAuthenticate([](auto answer) { answer(buyerToken(), nullptr); });
//   config->setPresentingViewController(ui::ViewController::adopt(mainWindow));
//   Checkout::set(config);
//   Checkout::start(Experience::native);
class Config final {
public:
    // The host answers the authentication with the buyer's access token (may be absent) or an error
    // (makeError("why", "Shop.Account")); once, now or later, from any thread.
    using AuthenticateAnswer = std::function<void(std::optional<std::string> token, ErrorPtr error)>;
    using OnAuthenticate = std::function<void(AuthenticateAnswer answer)>;
    // The web flow asks the host for a token for the given address text.
    using OnWebAuthenticate = std::function<void(std::optional<std::string> uri, AuthenticateAnswer answer)>;
    using OnLogout = std::function<void()>;
    using OnApprove = std::function<void(const std::shared_ptr<const Approval>& approval)>;
    using OnCancel = std::function<void()>;
    using OnError = std::function<void(const std::shared_ptr<const ErrorInfo>& info)>;

    // Callbacks may be empty (absent).
    [[nodiscard]] static std::shared_ptr<Config> make(std::string clientID, std::string payToken,
        std::string universalLink, std::string uriScheme, OnApprove onApprove, OnCancel onCancel,
        OnError onError, Environment environment);

    ~Config();
    Config(const Config&) = delete;
    Config& operator=(const Config&) = delete;

    [[nodiscard]] std::string clientID() const;
    void setClientID(std::string clientID);
    [[nodiscard]] std::optional<std::string> payToken() const;
    void setPayToken(std::optional<std::string> payToken);
    [[nodiscard]] Environment environment() const;
    void setEnvironment(Environment environment);
    [[nodiscard]] std::string uriScheme() const;
    void setUriScheme(std::string uriScheme);
    [[nodiscard]] std::string universalLink() const;
    void setUniversalLink(std::string universalLink);

    // Empty until the host sets one.
    [[nodiscard]] OnAuthenticate onAuthenticate() const;
    void setOnAuthenticate(OnAuthenticate onAuthenticate);
    [[nodiscard]] OnWebAuthenticate onWebAuthenticate() const;
    void setOnWebAuthenticate(OnWebAuthenticate onWebAuthenticate);
    [[nodiscard]] OnApprove onApprove() const;
    void setOnApprove(OnApprove onApprove);
    [[nodiscard]] OnCancel onCancel() const;
    void setOnCancel(OnCancel onCancel);
    [[nodiscard]] OnError onError() const;
    void setOnError(OnError onError);
    // Present (and doing nothing) until the host sets its own.
    [[nodiscard]] OnLogout onLogout() const;
    void setOnLogout(OnLogout onLogout);

    // The controller the sheet is presented over (ui::ViewController::adopt(the host's window)); may be
    // absent.
    [[nodiscard]] std::shared_ptr<ui::ViewController> presentingViewController() const;
    void setPresentingViewController(std::shared_ptr<ui::ViewController> presenter);

    // Two configurations are alike when their environment, universal link and URI scheme are; the
    // client ID, pay token, callbacks and presenter take no part.
    [[nodiscard]] bool isEqual(const Config& other) const;
    // Names the client and environment only: tokens never reach a log.
    [[nodiscard]] std::string description() const;

private:
    friend class Checkout; // hands what the handle holds to the engine
    struct Impl;
    explicit Config(std::unique_ptr<Impl> impl);

    std::unique_ptr<Impl> m_impl;
};

} // namespace molvan
