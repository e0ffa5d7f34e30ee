#include "config/WebRoute.h"

namespace molvan {

std::string_view fallbackTypeName(FallbackType type)
{
    switch (type) {
    case FallbackType::norvikWeb: return "norvikWeb";
    case FallbackType::updateClientConfigFailure: return "updateClientConfigFailure";
    case FallbackType::eligibilityFailure: return "eligibilityFailure";
    case FallbackType::userCheckoutFailPayloadService: return "userCheckoutFailPayloadService";
    case FallbackType::unsupportedFlow: return "unsupportedFlow";
    case FallbackType::currencyConvertFailure: return "currencyConvertFailure";
    }
    return "unknown";
}

std::string WebRoute::description() const
{
    switch (m_kind) {
    case Kind::custom:
        return "custom(url: " + url().adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo).toString().toStdString() + ")";
    case Kind::fallback:
        return "fallback(type: " + std::string(fallbackTypeName(*fallbackType())) + ")";
    case Kind::addCard: return "addCard";
    case Kind::addShippingAddress: return "addShippingAddress";
    case Kind::paymentMethodRights: return "paymentMethodRights";
    }
    return {};
}

} // namespace molvan
