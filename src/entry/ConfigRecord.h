#pragma once

#include "config/CheckoutConfig.h"
#include "molvan/Config.h"

#include <memory>
#include <optional>
#include <string>

namespace molvan {

// The library's record of the host's configuration of one checkout: the merchant's client ID, the order's
// pay token, the environment, the app's URI scheme and universal link, the presenter and the callbacks.
// A host holds it through molvan::Config (the public handle, which keeps the library's types out of the
// host's build); the C interface and an extended configuration use it directly.
//
// A reference object: the checkout keeps this very object for the session, so a callback the host
// replaces afterwards is the one later events call. The pay token is copied out when the configuration is
// handed over.
//
//   auto record = ConfigRecord::make("client-id", "EC-123", "https://shop.example/app", "shop",
//       [](const std::shared_ptr<const Approval>& a) { ... },
//       [] { ... },
//       [](const std::shared_ptr<const ErrorInfo>& e) { ... },
//       Environment::sandbox);
//   record->setOnAuthenticate([](auto answer) { answer(buyerToken(), nullptr); });
//   CheckoutEntry::set(record);
//   Checkout::start(Experience::native);
class ConfigRecord : public virtual CheckoutConfig {
public:
    [[nodiscard]] static std::shared_ptr<ConfigRecord> make(std::string clientID, std::string payToken,
        std::string universalLink, std::string uriScheme, OnApprove onApprove, OnCancel onCancel,
        OnError onError, Environment environment);

    // The form an extended configuration builds on: absent texts are stored as "", absent callbacks as
    // absent.
    ConfigRecord(std::string clientID, std::optional<std::string> payToken, std::optional<std::string> universalLink,
           std::string uriScheme, OnApprove onApprove, OnCancel onCancel, OnError onError, Environment environment);
    ~ConfigRecord() override = default;
    ConfigRecord(const ConfigRecord&) = delete;
    ConfigRecord& operator=(const ConfigRecord&) = delete;

    [[nodiscard]] std::string clientID() const override { return m_clientID; }
    void setClientID(std::string v) { m_clientID = std::move(v); }
    [[nodiscard]] std::optional<std::string> payToken() const override { return m_payToken; }
    void setPayToken(std::optional<std::string> v) { m_payToken = std::move(v); }
    [[nodiscard]] Environment environment() const override { return m_environment; }
    void setEnvironment(Environment v) { m_environment = v; }
    [[nodiscard]] std::string uriScheme() const override { return m_uriScheme; }
    void setUriScheme(std::string v) { m_uriScheme = std::move(v); }
    [[nodiscard]] std::string universalLink() const override { return m_universalLink; }
    void setUniversalLink(std::string v) { m_universalLink = std::move(v); }

    [[nodiscard]] OnAuthenticate onAuthenticate() const override { return m_onAuthenticate; }
    void setOnAuthenticate(OnAuthenticate v) { m_onAuthenticate = std::move(v); }
    [[nodiscard]] OnWebAuthenticate onWebAuthenticate() const override { return m_onWebAuthenticate; }
    void setOnWebAuthenticate(OnWebAuthenticate v) { m_onWebAuthenticate = std::move(v); }
    [[nodiscard]] OnApprove onApprove() const override { return m_onApprove; }
    void setOnApprove(OnApprove v) { m_onApprove = std::move(v); }
    [[nodiscard]] OnCancel onCancel() const override { return m_onCancel; }
    void setOnCancel(OnCancel v) { m_onCancel = std::move(v); }
    [[nodiscard]] OnError onError() const override { return m_onError; }
    void setOnError(OnError v) { m_onError = std::move(v); }
    // Present (and doing nothing) until the host sets its own.
    [[nodiscard]] OnLogout onLogout() const override { return m_onLogout; }
    void setOnLogout(OnLogout v) { m_onLogout = std::move(v); }

    [[nodiscard]] std::shared_ptr<ui::ViewController> presentingViewController() const override { return m_presenter; }
    void setPresentingViewController(std::shared_ptr<ui::ViewController> v) override { m_presenter = std::move(v); }

    // Names the client and environment only: tokens never reach a log.
    [[nodiscard]] std::string description() const override;

private:
    std::string m_clientID;
    std::optional<std::string> m_payToken;
    Environment m_environment;
    std::string m_uriScheme;
    std::string m_universalLink;
    OnAuthenticate m_onAuthenticate;
    OnWebAuthenticate m_onWebAuthenticate;
    OnApprove m_onApprove;
    OnCancel m_onCancel;
    OnError m_onError;
    OnLogout m_onLogout = [] {};
    std::shared_ptr<ui::ViewController> m_presenter;
};

} // namespace molvan

namespace molvan {

// What a host's molvan::Config holds: the record itself, which the checkout keeps for the session.
struct Config::Impl {
    std::shared_ptr<ConfigRecord> record;
};

} // namespace molvan
