#include "entry/HostReporter.h"

#include "config/CheckoutConfig.h"
#include "entry/SDK.h"
#include "events/Events.h"
#include "lifecycle/SessionAccess.h"
#include "molvan/Approval.h"
#include "molvan/ErrorInfo.h"
#include "network/ModelReadings.h"
#include "platform/error/ErrorReason.h"
#include "platform/log/Log.h"

#include <utility>

namespace molvan {

namespace {

constexpr const char* approveListenerId = "Approve Payment";
constexpr const char* errorListenerId = "Checkout Error";
constexpr const char* cancelListenerId = "Cancel RTDB message";

// Session tokens are masked wherever they would show; short values are not (they would mask ordinary
// words and numbers, and a real token is never that short).
std::vector<std::string> sessionSecrets(const SessionAccess& session)
{
    std::vector<std::string> secrets;
    for (std::string token : {session.authToken(), session.payToken()})
        if (token.size() >= 8)
            secrets.push_back(std::move(token));
    return secrets;
}

ErrorInfo hostErrorInfo(const ErrorPtr& error, std::optional<std::string> reason, std::string_view what,
                        const SessionAccess& session, bool endsSession)
{
    const auto secrets = sessionSecrets(session);
    std::optional<ErrorInfo::Cause> cause;
    if (error) {
        if (!reason)
            reason = ErrorReason::of(what, *error, secrets);
        cause = ErrorInfo::Cause{ErrorReason::safe(error->localizedDescription(), secrets), error->domain(), error->code()};
    }
    if (reason)
        reason = ErrorReason::safe(*reason, secrets);
    return ErrorInfo(std::move(reason), session.correlationIDs(), std::move(cause), endsSession);
}

} // namespace

void HostReporter::registerListeners()
{
    // The listeners hold `this`: the engine, and its reporter with it, is made once and never goes.
    Events::listenFor<EventTypeData::sdkApprovePayment>(approveListenerId, EventPlayback::lastSuccessful,
        [this](const EventTypeData::sdkApprovePayment& payload, const ErrorPtr&) { onApprovePaymentEvent(payload); });
    Events::listenFor<EventTypeData::onError>(errorListenerId, EventPlayback::lastSuccessful,
        [this](const EventTypeData::onError& payload, const ErrorPtr&) { onErrorEvent(payload); });
    Events::listen(EventType::onCancel, cancelListenerId, EventPlayback::lastSuccessful,
        [this](const EventTypeData&, const ErrorPtr&) { onCancelEvent(); });
}

void HostReporter::beginSession()
{
    m_reportedErrors.clear();
    m_finalOutcomeGiven = false;
    m_lastReportedReason.reset();
}

void HostReporter::onApprovePaymentEvent(const EventTypeData::sdkApprovePayment& payload)
{
    if (payload.error) {
        reportErrorToHost(payload.error, std::nullopt, "approval", !m_engine.m_cancelWaiting);
        return;
    }
    if (!payload.result)
        return;
    const ApprovedSession approved = approvedSession(*payload.result);
    auto session = SessionAccess::current();
    const auto intent = session ? session->intent() : std::nullopt;
    if (!approved.payerID || !approved.ecToken || !intent) {
        // The payment went through on the server but the answer does not say who paid for what; the host
        // must hear that rather than nothing.
        reportErrorToHost(nullptr, "approval response incomplete");
        return;
    }
    auto config = m_engine.config();
    if (!config || !takeFinalOutcome("approval"))
        return;
    if (auto onApprove = config->onApprove())
        onApprove(std::make_shared<const Approval>(*approved.payerID, *approved.ecToken, *intent));
}

bool HostReporter::takeFinalOutcome(const char* what)
{
    // Outside a session (a configuration that was never started) there is no session to end.
    if (!m_engine.isSessionRunning())
        return true;
    if (m_finalOutcomeGiven) {
        log(LogLevel::warn, {std::string("The session's outcome was already given; dropped: ") + what},
            LogAudience::firstParty, LogGating::release);
        return false;
    }
    m_finalOutcomeGiven = true;
    return true;
}

void HostReporter::onWebApproval(std::optional<std::string> payerID, std::string token)
{
    auto session = SessionAccess::current();
    auto config = session ? session->config() : nullptr;
    if (!config || !takeFinalOutcome("web approval"))
        return;
    // The web page approved the order: the host hears it like a native approval, with what the web
    // return gave (the poll's road gives no payer ID) and the cart's intent when the payload had one.
    const std::string intent = session->intent().value_or(std::string());
    if (auto onApprove = config->onApprove())
        onApprove(std::make_shared<const Approval>(payerID.value_or(std::string()), std::move(token), intent));
}

void HostReporter::onWebCancel()
{
    // The buyer closed the web page: the session's one outcome is a cancel (the host's onCancel, and the
    // cancel message to the web button).
    Events::fire(EventTypeData::onCancel{});
}

void HostReporter::onErrorEvent(const EventTypeData::onError& payload)
{
    using Consequence = EventTypeData::ErrorConsequence;
    bool ends = true;
    bool stopped = false;
    switch (payload.consequence) {
    // While a cancel waits for the approve answer, that cancel is the outcome.
    case Consequence::endsSession: ends = !m_engine.m_cancelWaiting; break;
    // Nothing more of the list runs, so nothing else will end the session: the error list does.
    case Consequence::listStopped: ends = true; stopped = true; break;
    case Consequence::report: ends = false; break;
    // The web page takes over when a sheet shows it; without one the session ends with this error.
    case Consequence::webFallback: ends = !SDK::webFallbackIsShown(); break;
    }
    reportErrorToHost(payload.error, std::nullopt, payload.what, ends);
    if (stopped)
        m_engine.endAfterStoppedList();
}

void HostReporter::reportErrorToHost(const ErrorPtr& error, std::optional<std::string> reason, std::string_view what,
                                     bool endsSession)
{
    if (m_engine.isSessionRunning() && m_finalOutcomeGiven) {
        log(LogLevel::log, {"An error after the session's outcome is not reported: "
                            + (error ? error->description() : reason.value_or(std::string()))});
        return;
    }
    if (error) {
        std::erase_if(m_reportedErrors, [](const auto& weak) { return weak.expired(); });
        for (const auto& seen : m_reportedErrors) {
            if (seen.lock() == error) {
                log(LogLevel::log, {"Error already reported to the host: " + error->description()});
                return;
            }
        }
        m_reportedErrors.push_back(error);
    }
    auto session = SessionAccess::current();
    auto config = session ? session->config() : nullptr;
    if (!config)
        return;
    auto info = std::make_shared<const ErrorInfo>(hostErrorInfo(error, std::move(reason), what, *session, endsSession));
    if (endsSession)
        m_finalOutcomeGiven = m_engine.isSessionRunning();
    else
        m_lastReportedReason = info->reason();
    auto onError = config->onError();
    if (!onError)
        return;
    onError(info);
}

void HostReporter::endWithoutOutcome(const char* road)
{
    if (m_finalOutcomeGiven || !m_engine.isSessionRunning())
        return;
    // A session that ends must tell the host so: the failure it last reported, or that it could not go on.
    log(LogLevel::warn, {std::string("The session ended without an outcome (") + road + "); the host hears an error"},
        LogAudience::firstParty, LogGating::release);
    reportErrorToHost(nullptr, m_lastReportedReason.value_or("The checkout could not go on"), {}, true);
}

void HostReporter::onCancelEvent()
{
    auto session = SessionAccess::current();
    if (auto config = session ? session->config() : nullptr; config && takeFinalOutcome("cancel")) {
        if (auto onCancel = config->onCancel())
            onCancel();
    }
    if (const auto& closures = m_engine.realtimeClosures(); closures.onCancelRTDBMessageClosure)
        closures.onCancelRTDBMessageClosure(OnCancel{.expressCheckoutToken = session ? session->payToken() : std::string()});
}

} // namespace molvan
