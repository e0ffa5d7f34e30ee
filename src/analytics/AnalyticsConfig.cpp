#include "analytics/AnalyticsConfig.h"

#include "platform/files/Files.h"

namespace molvan {

nlohmann::json AnalyticsConfig::context() const
{
    nlohmann::json out = nlohmann::json::object();
    const std::pair<const char*, const std::optional<std::string>*> fields[] = {
        { "product", &product },
        { "merchantAppVersion", &merchantAppVersion },
        { "sdkVersion", &sdkVersion },
        { "buttonVersion", &buttonVersion },
        { "contextId", &contextId },
        { "sessionUid", &sessionUid },
        { "buttonSessionId", &buttonSessionId },
        { "encryptedCustomerId", &encryptedCustomerId },
        { "encryptedMerchantId", &encryptedMerchantId },
        { "accountCountry", &accountCountry },
        { "appName", &appName },
        { "packageName", &packageName },
        { "osVersion", &osVersion },
        { "deviceId", &deviceId },
    };
    for (const auto& [key, value] : fields)
        if (*value)
            out[key] = **value;
    out["userAgent"] = userAgent;
    return out;
}

std::optional<QUrl> AnalyticsConfig::defaultCacheFolderURL()
{
    const auto folder = platform::Files::cachesDirectory({ QStringLiteral("com.molvan.ixo"), QStringLiteral("analytics") });
    return folder ? std::optional<QUrl>(QUrl::fromLocalFile(*folder)) : std::nullopt;
}

void AnalyticsConfig::clearCarriedOverFields()
{
    sessionUid.reset();
    buttonSessionId.reset();
    buttonVersion.reset();
    encryptedCustomerId.reset();
}

} // namespace molvan
