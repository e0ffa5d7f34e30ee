#include "entry/ConfigRecord.h"

namespace molvan {

std::shared_ptr<ConfigRecord> ConfigRecord::make(std::string clientID, std::string payToken, std::string universalLink,
    std::string uriScheme, OnApprove onApprove, OnCancel onCancel, OnError onError, Environment environment)
{
    return std::make_shared<ConfigRecord>(std::move(clientID), std::optional<std::string>(std::move(payToken)),
        std::optional<std::string>(std::move(universalLink)), std::move(uriScheme), std::move(onApprove),
        std::move(onCancel), std::move(onError), environment);
}

ConfigRecord::ConfigRecord(std::string clientID, std::optional<std::string> payToken, std::optional<std::string> universalLink,
               std::string uriScheme, OnApprove onApprove, OnCancel onCancel, OnError onError, Environment environment)
    : m_clientID(std::move(clientID))
    , m_payToken(payToken ? std::move(payToken) : std::optional<std::string>(std::string()))
    , m_environment(environment)
    , m_uriScheme(std::move(uriScheme))
    , m_universalLink(universalLink.value_or(std::string()))
    , m_onApprove(std::move(onApprove))
    , m_onCancel(std::move(onCancel))
    , m_onError(std::move(onError))
{
}

std::string ConfigRecord::description() const
{
    return "Config(clientID: " + m_clientID + ", environment: " + environment::name(m_environment)
        + ", uriScheme: " + m_uriScheme + ")";
}

} // namespace molvan
