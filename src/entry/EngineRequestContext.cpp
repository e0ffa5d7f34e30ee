#include "entry/EngineRequestContext.h"

#include "entry/SDK.h"
#include "lifecycle/LifecycleErrors.h"
#include "lifecycle/SessionAccess.h"

#include <utility>

namespace molvan {

std::shared_ptr<const CheckoutConfig> EngineRequestContext::config() const
{
    auto session = SessionAccess::current();
    return session ? session->config() : nullptr;
}

bool EngineRequestContext::configVerified() const
{
    return SDK::shared().configVerified();
}

std::shared_ptr<CorrelationIDs> EngineRequestContext::correlationIDs() const
{
    auto session = SessionAccess::current();
    return session ? session->correlationIDs() : nullptr;
}

std::optional<std::string> EngineRequestContext::chosenConversion() const
{
    auto session = SessionAccess::current();
    return session ? session->currencyConversion() : std::nullopt;
}

std::uint64_t EngineRequestContext::sessionSerial() const
{
    return SDK::shared().sessionSerial();
}

bool EngineRequestContext::isCurrentSession(std::uint64_t serial) const
{
    return SDK::shared().isCurrentSession(serial);
}

bool EngineRequestContext::approveSent() const
{
    return SDK::shared().m_approveSent;
}

void EngineRequestContext::approveSending()
{
    SDK& sdk = SDK::shared();
    sdk.m_approveSent = true;
    sdk.m_approveInFlight = true;
}

void EngineRequestContext::approveAnswered()
{
    SDK::shared().m_approveInFlight = false;
}

bool EngineRequestContext::takeWaitingCancel()
{
    return std::exchange(SDK::shared().m_cancelWaiting, false);
}

void EngineRequestContext::resumeCancel()
{
    SDK::invalidatePaysheetSession();
}

ErrorPtr EngineRequestContext::dataMissingError(ErrorPtr cause) const
{
    return SDKGeneralErrors::unknownError("Data missing", std::move(cause)).shared();
}

} // namespace molvan
