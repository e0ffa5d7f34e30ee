#pragma once

#include "config/PresentationMode.h"
#include "entry/ConfigRecord.h"
#include "entry/QPBQueryBodyConfig.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace molvan {

class RealtimeLink;
namespace rtdb {
class RealtimeDatabase;
}

// The configuration of a checkout started from the web payment button: a ConfigRecord plus the realtime link
// to the page, the button's session data, branding and the presentation mode.
//
//   auto body = std::make_shared<QPBQueryBodyConfig>(QPBQueryBodyConfig{"", "uid-1", "https://shop/p", "btn-1"});
//   auto config = ExtendedConfig::makeForWebButton(body, link, Environment::sandbox, clientID,
//                                                  std::nullopt, "shop", onApprove, onCancel, onError);
//   CheckoutEntry::set(config);
class ExtendedConfig : public ConfigRecord, public virtual ExtendedCheckoutConfig {
public:
    // The web-button form: no pay token (it arrives with the button's props), the realtime link made by
    // the caller for the body's session UID, and the body's page, session and button session copied.
    [[nodiscard]] static std::shared_ptr<ExtendedConfig> makeForWebButton(
        std::shared_ptr<QPBQueryBodyConfig> body, std::shared_ptr<RealtimeLink> link, Environment environment,
        std::string clientID, std::optional<std::string> universalLink, std::string uriScheme,
        OnApprove onApprove, OnCancel onCancel, OnError onError);

    // The same, making the realtime link over the host's configured realtime database for the body's
    // session UID.
    [[nodiscard]] static std::shared_ptr<ExtendedConfig> makeForWebButton(
        std::shared_ptr<QPBQueryBodyConfig> body, std::shared_ptr<rtdb::RealtimeDatabase> database,
        Environment environment, std::string clientID, std::optional<std::string> universalLink,
        std::string uriScheme, OnApprove onApprove, OnCancel onCancel, OnError onError);

    ExtendedConfig(std::string clientID, std::optional<std::string> payToken, std::optional<std::string> universalLink,
                   std::string uriScheme, OnApprove onApprove, OnCancel onCancel, OnError onError,
                   Environment environment);

    // Present exactly when a realtime link is set.
    [[nodiscard]] bool isSDKFirebaseConfigured() const override { return m_firebaseConfig != nullptr; }
    [[nodiscard]] const std::shared_ptr<RealtimeLink>& firebaseConfig() const { return m_firebaseConfig; }
    void setFirebaseConfig(std::shared_ptr<RealtimeLink> v) { m_firebaseConfig = std::move(v); }

    [[nodiscard]] std::shared_ptr<BrandedBackgroundCheckoutConfig> brandedBackgroundCheckoutConfig() const override { return m_branding; }
    void setBrandedBackgroundCheckoutConfig(std::shared_ptr<BrandedBackgroundCheckoutConfig> v) { m_branding = std::move(v); }
    [[nodiscard]] std::vector<NetworkOperation> networkOperations() const override { return m_networkOperations; }
    void setNetworkOperations(std::vector<NetworkOperation> v) { m_networkOperations = std::move(v); }
    [[nodiscard]] PresentationMode presentationMode() const override { return m_presentationMode; }
    void setPresentationMode(PresentationMode v) { m_presentationMode = v; }
    [[nodiscard]] const std::shared_ptr<QPBQueryBodyConfig>& quickPayButtonQueryBodyConfig() const { return m_body; }
    [[nodiscard]] std::optional<std::string> sessionUID() const override { return m_sessionUID; }
    void setSessionUID(std::optional<std::string> v) { m_sessionUID = std::move(v); }
    [[nodiscard]] std::optional<std::string> buttonSessionID() const override { return m_buttonSessionID; }
    void setButtonSessionID(std::optional<std::string> v) { m_buttonSessionID = std::move(v); }
    [[nodiscard]] std::optional<std::string> pageUrl() const override { return m_pageUrl; }
    void setPageUrl(std::optional<std::string> v) { m_pageUrl = std::move(v); }
    [[nodiscard]] ConfigureView configureView() const override { return m_configureView; }
    void setConfigureView(ConfigureView v) { m_configureView = std::move(v); }

    [[nodiscard]] std::string description() const override;

private:
    std::shared_ptr<RealtimeLink> m_firebaseConfig;
    std::shared_ptr<BrandedBackgroundCheckoutConfig> m_branding;
    std::vector<NetworkOperation> m_networkOperations;
    PresentationMode m_presentationMode = defaultPresentationMode;
    std::shared_ptr<QPBQueryBodyConfig> m_body;
    std::optional<std::string> m_sessionUID;
    std::optional<std::string> m_buttonSessionID;
    std::optional<std::string> m_pageUrl;
    ConfigureView m_configureView;
};

} // namespace molvan
