#pragma once

#include "analytics/AnalyticsConfig.h"
#include "analytics/AnalyticsVTRAEvent.h"
#include "analytics/LogServiceRecord.h"
#include "analytics/TrackingCodes.h"
#include "analytics/TrackingEntry.h"
#include "platform/log/Log.h"

#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace molvan {

// A state text: one of the tracking states, or a free text (the web-fallback record names the step that
// gave up, e.g. "Fetch Payload").
class TrackingStateText {
public:
    TrackingStateText(TrackingState state) : m_text(toString(state)) {}
    TrackingStateText(std::string text) : m_text(std::move(text)) {}
    TrackingStateText(const char* text) : m_text(text) {}
    [[nodiscard]] const std::string& text() const { return m_text; }

private:
    std::string m_text;
};

// The optional parts of a transition entry.
struct TransitionDetails {
    std::optional<std::string> fallbackReason;
    std::optional<std::string> fallbackCategory; // also the transition reason
    std::optional<TrackingViewName> fromScreen;
    std::optional<TrackingViewName> toScreen;
    std::optional<std::string> debugId;
    std::vector<std::string> extras;
};

// What an error entry may tell about the request that failed. The URL keeps scheme, host, port and path.
struct ErrorRequestFacts {
    std::optional<std::string> method;
    std::optional<std::string> url;
    std::optional<int> statusCode;
    std::optional<std::string> debugId;
};

// Anything the analytics recorder takes in, as a test observer sees it.
using AnalyticsRecord = std::variant<TrackingEntry, AnalyticsVTRAEvent, LogServiceRecord>;

// The analytics recorder: tracking entries and page-transition events are queued in record order and sent
// as JSON batches to the logger endpoint of the installed configuration. Nothing here fails or returns a
// result; every call may come from any thread.
//
// When entries are sent: at Analytics::set, Analytics::log and logLgqEvent, when a batch's worth (100) is
// waiting, 2 seconds after an entry was recorded, and when the app resigns active. While no server URL is
// configured nothing is written or sent; entries wait in memory (the newest 1000) until a server is set in
// the same configuration. A batch goes to the server of the configuration it was recorded under.
//
// Batch body: {"batchId":"<uuid>","context":{...AnalyticsConfig::context()},"events":[entry, ...]}, with
// tracking entries as TrackingEntry::toJson and page events as {"type":"vtra", ...AnalyticsVTRAEvent::toJson,
// "t":<ms>}. Each batch is written as a file under the configured cache folder before it is sent, and
// removed once the endpoint answers 2xx (see AnalyticsUploader).
//
//   Analytics::set(config);
//   Analytics::trackClick(TrackingEventName::processReview, CodeLocation::here("continueTapped()"),
//       TrackingOutcome::clicked, TrackingState::review, "LSAT_UPGRADED: TRUE",
//       TrackingViewName::reviewYourInformationScreen, TrackingViewName::callToActionButtonView);
//   Analytics::log(AnalyticsVTRAEvent::ryi());
class Analytics {
public:
    static void track(TrackingEventName name, CodeLocation where, std::optional<TrackingOutcome> outcome = {},
        std::optional<TrackingState> state = {}, std::optional<std::string> message = {},
        std::optional<TrackingViewName> firstView = {}, std::optional<TrackingViewName> secondView = {});
    static void trackClick(TrackingEventName name, CodeLocation where, std::optional<TrackingOutcome> outcome = {},
        std::optional<TrackingState> state = {}, std::optional<std::string> message = {},
        std::optional<TrackingViewName> screen = {}, std::optional<TrackingViewName> element = {});
    static void trackImpression(TrackingEventName name, CodeLocation where,
        std::optional<TrackingOutcome> outcome = {}, std::optional<TrackingState> state = {},
        std::optional<std::string> message = {}, std::optional<TrackingViewName> screen = {},
        std::optional<TrackingViewName> element = {}, std::optional<std::string> debugId = {});
    static void trackTransition(TrackingEventName name, CodeLocation where,
        std::optional<TrackingOutcome> outcome = {}, std::optional<TrackingStateText> state = {},
        std::optional<std::string> text = {}, TransitionDetails details = {});
    // An error entry ("err") of the given error type text.
    static void trackError(std::string errorType, std::optional<std::string> message, CodeLocation where,
        ErrorRequestFacts facts = {});

    // True when the installed configuration has a server URL.
    [[nodiscard]] static bool isConfigured();
    [[nodiscard]] static AnalyticsConfig getConfig();
    // Installs the configuration, sends the batches cached in its folder again, then the pending entries.
    static void set(AnalyticsConfig config);

    // A new checkout configuration begins: what the previous one recorded and has not sent yet goes to its
    // server (or, when it had none, is dropped), the fields of the previous checkout (session UID, button
    // session ID, button version, customer ID) are cleared from the installed configuration, and the next
    // logLgqEvent records again.
    static void beginConfiguration();
    // Records the log-service record, once per configuration (later calls until the next
    // beginConfiguration are ignored); cached and sent like a batch once a server URL is configured.
    static void logLgqEvent(std::string merchantId, std::string checkoutToken, std::string universalLink,
        bool jsSession);
    // Records a new page event with `event`'s level, name, from and to, at the current time, then sends.
    static void log(const AnalyticsVTRAEvent& event);

    // Sends what is pending now (when configured).
    static void flush();
    [[nodiscard]] static std::size_t pendingCount();

    // Sees every record as it is taken in (tests: tests/support/AnalyticsRecorder). Returns the previous one.
    using Observer = std::function<void(const AnalyticsRecord&)>;
    static Observer setObserver(Observer observer);

    // Back to a fresh process: no configuration, nothing pending, the start date now (tests).
    static void resetForTesting();

    static constexpr std::size_t batchSize = 100;
    static constexpr std::size_t maxPending = 1000;
    static constexpr double flushDelaySeconds = 2.0;
};

} // namespace molvan
