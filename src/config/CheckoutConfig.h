#pragma once

#include "config/Environment.h"
#include "config/NetworkOperation.h"
#include "config/PresentationMode.h"
#include "molvan/Error.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace molvan {

namespace ui {
class ViewController;
}
class Paysheet;
class BrandedBackgroundCheckoutConfig;
class Approval;
class ErrorInfo;

// How the checkout reads the host's configuration. The configuration is stored as given and never
// changed. `Config` implements it; `ExtendedConfig` implements ExtendedCheckoutConfig as well (the
// inheritance is virtual so an extended configuration can also be a Config).
class CheckoutConfig {
public:
    // The host answers the authentication with the buyer's access token (may be absent) or an error.
    using AuthenticateAnswer = std::function<void(std::optional<std::string> token, ErrorPtr error)>;
    using OnAuthenticate = std::function<void(AuthenticateAnswer answer)>;
    using OnLogout = std::function<void()>;
    // The web flow asks the host for a token for the given address text.
    using OnWebAuthenticate = std::function<void(std::optional<std::string> uri, AuthenticateAnswer answer)>;
    using OnApprove = std::function<void(const std::shared_ptr<const Approval>& approval)>;
    using OnCancel = std::function<void()>;
    using OnError = std::function<void(const std::shared_ptr<const ErrorInfo>& info)>;

    virtual ~CheckoutConfig() = default;

    [[nodiscard]] virtual std::string clientID() const = 0;
    [[nodiscard]] virtual std::optional<std::string> payToken() const = 0;
    [[nodiscard]] virtual Environment environment() const = 0;
    [[nodiscard]] virtual std::string universalLink() const = 0;
    // The controller the host wants the sheet over; may be absent.
    [[nodiscard]] virtual std::shared_ptr<ui::ViewController> presentingViewController() const = 0;
    // Empty when the host set none.
    [[nodiscard]] virtual OnAuthenticate onAuthenticate() const = 0;
    // Empty when absent (a Config always holds one, empty-bodied unless the host set its own).
    [[nodiscard]] virtual OnLogout onLogout() const = 0;

    // The rest of what the entry reads. Defaults answer "absent", so a configuration that only serves the
    // lifecycle's needs stays small.
    [[nodiscard]] virtual std::string uriScheme() const { return {}; }
    [[nodiscard]] virtual OnWebAuthenticate onWebAuthenticate() const { return {}; }
    [[nodiscard]] virtual OnApprove onApprove() const { return {}; }
    [[nodiscard]] virtual OnCancel onCancel() const { return {}; }
    [[nodiscard]] virtual OnError onError() const { return {}; }
    virtual void setPresentingViewController(std::shared_ptr<ui::ViewController>) {}
    // A text form for debug logs; holds no token.
    [[nodiscard]] virtual std::string description() const { return "CheckoutConfig"; }

    // Two configurations are alike when their environment, universal link and URI scheme are; the
    // client ID, pay token, callbacks and presenter take no part.
    [[nodiscard]] bool isEqual(const CheckoutConfig& other) const
    {
        return environment() == other.environment() && universalLink() == other.universalLink()
            && uriScheme() == other.uriScheme();
    }
};

// A configuration started from the web payment button.
class ExtendedCheckoutConfig : public virtual CheckoutConfig {
public:
    using ConfigureView = std::function<void(Paysheet& paysheet)>;

    // Whether the configuration carries a realtime-database part. No side effect.
    [[nodiscard]] virtual bool isSDKFirebaseConfigured() const = 0;
    [[nodiscard]] virtual std::optional<std::string> sessionUID() const = 0;
    [[nodiscard]] virtual std::optional<std::string> buttonSessionID() const = 0;
    // The web page of the button, possibly percent-encoded.
    [[nodiscard]] virtual std::optional<std::string> pageUrl() const = 0;
    [[nodiscard]] virtual std::shared_ptr<BrandedBackgroundCheckoutConfig> brandedBackgroundCheckoutConfig() const = 0;
    // Empty when absent.
    [[nodiscard]] virtual ConfigureView configureView() const = 0;
    [[nodiscard]] virtual PresentationMode presentationMode() const = 0;
    // Operations the configuration adds to the engine's table, after the default ones.
    [[nodiscard]] virtual std::vector<NetworkOperation> networkOperations() const { return {}; }
};

} // namespace molvan
