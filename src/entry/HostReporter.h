#pragma once

#include "events/EventTypeData.h"
#include "molvan/Error.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace molvan {

class SDK;

// Turns the bus's end-of-checkout events into the host's callbacks: onApprove, onCancel and onError.
//
// A session tells the host one final outcome (an approval, a cancel, or an error that ends it); what
// comes after it is logged and dropped. One failure is reported once, however many events carry it, and
// never with a token or a URL's query in its texts. A session that ends without having told the host its
// outcome ends with an error. Owned by the engine (`SDK`): it reads of the engine whether a session runs
// and whether a cancel waits for the approve answer, and leaves the end of a session whose list stopped
// on an error to the engine. Everything runs on the main thread.
//
//   reporter.registerListeners();   // after the bus's reset for a configuration
//   reporter.beginSession();        // at every start and every engine reset
//   reporter.endWithoutOutcome("error list");
class HostReporter final {
public:
    explicit HostReporter(SDK& engine) : m_engine(engine) {}

    HostReporter(const HostReporter&) = delete;
    HostReporter& operator=(const HostReporter&) = delete;

    // The listeners of the approval, error and cancel events.
    void registerListeners();
    // Forgets what the session reported.
    void beginSession();

    // The web checkout ended with an approval (the host's onApprove, with the return's payer ID when
    // there is one) or without one (onCancel): the web road's one outcome.
    void onWebApproval(std::optional<std::string> payerID, std::string token);
    void onWebCancel();

    // The session ends on `road` without having told the host its outcome: a final error does.
    void endWithoutOutcome(const char* road);

private:
    void onApprovePaymentEvent(const EventTypeData::sdkApprovePayment& payload);
    void onErrorEvent(const EventTypeData::onError& payload);
    void onCancelEvent();
    // Records the session's one final outcome; false (and logged) when it was given already.
    bool takeFinalOutcome(const char* what);
    // The host's onError, once per error value: the reason is `reason` when given, else "<what> failed:
    // <the error's readable reason>"; never a token or a URL's query. `endsSession` marks it the session's
    // final outcome.
    void reportErrorToHost(const ErrorPtr& error, std::optional<std::string> reason = std::nullopt,
                           std::string_view what = {}, bool endsSession = true);

    SDK& m_engine;
    // Errors already handed to the host in this session: one failure is reported once, however many
    // events carry it.
    std::vector<std::weak_ptr<const Error>> m_reportedErrors;
    // The host has heard the session's final outcome (an approval, a cancel or an error that ends it).
    bool m_finalOutcomeGiven = false;
    // The reason of the last report that did not end the session, for an end that comes without one.
    std::optional<std::string> m_lastReportedReason;
};

} // namespace molvan
