#include "lifecycle/LifecycleErrors.h"

namespace molvan {

namespace {

std::string quoted(const std::string& text)
{
    return "\"" + text + "\"";
}

} // namespace

SDKGeneralErrors SDKGeneralErrors::unknownError(std::string reason)
{
    SDKGeneralErrors e(Kind::unknownError);
    e.m_reason = std::move(reason);
    return e;
}

SDKGeneralErrors SDKGeneralErrors::unknownError(std::string reason, ErrorPtr cause)
{
    SDKGeneralErrors e = unknownError(std::move(reason));
    e.m_cause = std::move(cause);
    return e;
}

SDKGeneralErrors SDKGeneralErrors::missingAsset(ErrorPtr error)
{
    SDKGeneralErrors e(Kind::missingAsset);
    e.m_assetError = std::move(error);
    return e;
}

std::string SDKGeneralErrors::description() const
{
    switch (m_kind) {
    case Kind::unknownError:
        return "unknownError(reason: " + quoted(m_reason) + ")";
    case Kind::missingAsset:
        return "missingAsset(error: " + (m_assetError ? m_assetError->description() : std::string("nil")) + ")";
    case Kind::missingService:
        return "missingService";
    case Kind::missingViewController:
        return "missingViewController";
    case Kind::invalidClient:
        return "invalidClient";
    case Kind::sharedValuesNotSet:
        return "sharedValuesNotSet";
    case Kind::localeUnchanged:
        return "localeUnchanged";
    case Kind::userImageUrlUnavilable:
        return "userImageUrlUnavilable";
    }
    return "unknownError";
}

std::string SDKGeneralErrors::localizedDescription() const
{
    if (m_kind == Kind::missingViewController)
        return "No window to present the checkout over: give the configuration the host's window "
               "(setPresentingViewController, or mlc_config_set_presenter from C)";
    return description();
}

std::string SDKGeneralErrors::readableReason() const
{
    switch (m_kind) {
    case Kind::unknownError:
        if (m_cause)
            return m_cause->readableReason();
        return m_reason.empty() ? std::string("unknown error") : m_reason;
    case Kind::missingAsset:
        return "a drawing or text of the checkout is missing"
            + (m_assetError ? ": " + m_assetError->readableReason() : std::string());
    case Kind::missingService:
        return "a service the checkout needs is not installed";
    case Kind::missingViewController:
        return localizedDescription();
    case Kind::invalidClient:
        return "the client ID is not valid";
    case Kind::sharedValuesNotSet:
        return "the checkout's shared values are not set";
    case Kind::localeUnchanged:
        return "the locale already has that value";
    case Kind::userImageUrlUnavilable:
        return "the buyer's picture has no address";
    }
    return description();
}

std::string SDKIOErrors::description() const
{
    const char* name = m_kind == Kind::unexpectedPayload ? "unexpectedPayload" : "unknownError";
    return std::string(name) + "(reason: " + quoted(m_reason) + ")";
}

std::string SDKFatalStepErrors::description() const
{
    switch (m_kind) {
    case Kind::failedToFetchECToken:
        return "(INTERNAL): Failed to fetch sample EC-Token";
    case Kind::graphQLInboundFetchFailed:
        return "Failed to connect to and query GraphQL";
    case Kind::failedToExecuteRegisteredInboundCall:
        return "Failed to execute a registered inbound network call";
    }
    return {};
}

std::string SDKNonFatalStepErrors::description() const
{
    switch (m_kind) {
    case Kind::unexpectedMissingNetworkOp:
        return "A network operation was expected but found to be missing";
    case Kind::localeUnchanged:
        return "An attempt to change locale failed because it was already at that value";
    }
    return {};
}

} // namespace molvan
