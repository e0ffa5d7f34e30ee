#include "entry/ExtendedConfig.h"

#include "weblink/RealtimeLink.h"
#include "weblink/firebase/FirebaseConfig.h"

namespace molvan {

ExtendedConfig::ExtendedConfig(std::string clientID, std::optional<std::string> payToken,
    std::optional<std::string> universalLink, std::string uriScheme, OnApprove onApprove, OnCancel onCancel,
    OnError onError, Environment environment)
    : ConfigRecord(std::move(clientID), std::move(payToken), std::move(universalLink), std::move(uriScheme),
             std::move(onApprove), std::move(onCancel), std::move(onError), environment)
{
}

std::shared_ptr<ExtendedConfig> ExtendedConfig::makeForWebButton(std::shared_ptr<QPBQueryBodyConfig> body,
    std::shared_ptr<RealtimeLink> link, Environment environment, std::string clientID,
    std::optional<std::string> universalLink, std::string uriScheme, OnApprove onApprove, OnCancel onCancel,
    OnError onError)
{
    auto config = std::make_shared<ExtendedConfig>(std::move(clientID), std::nullopt, std::move(universalLink),
        std::move(uriScheme), std::move(onApprove), std::move(onCancel), std::move(onError), environment);
    config->m_body = body;
    config->m_firebaseConfig = std::move(link);
    if (body) {
        config->m_pageUrl = body->pageUrl;
        config->m_sessionUID = body->sessionUID;
        config->m_buttonSessionID = body->buttonSessionID;
    }
    return config;
}

std::shared_ptr<ExtendedConfig> ExtendedConfig::makeForWebButton(std::shared_ptr<QPBQueryBodyConfig> body,
    std::shared_ptr<rtdb::RealtimeDatabase> database, Environment environment, std::string clientID,
    std::optional<std::string> universalLink, std::string uriScheme, OnApprove onApprove, OnCancel onCancel,
    OnError onError)
{
    std::shared_ptr<RealtimeLink> link;
    if (database && body)
        link = FirebaseConfig::create(std::move(database), body->sessionUID);
    return makeForWebButton(std::move(body), std::move(link), environment, std::move(clientID), std::move(universalLink),
                            std::move(uriScheme), std::move(onApprove), std::move(onCancel), std::move(onError));
}

std::string ExtendedConfig::description() const
{
    return "ExtendedConfig(clientID: " + clientID() + ", environment: " + environment::name(environment())
        + ", uriScheme: " + uriScheme() + ", realtime: " + (isSDKFirebaseConfigured() ? "yes" : "no") + ")";
}

} // namespace molvan
