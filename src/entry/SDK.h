#pragma once

#include "config/CheckoutConfig.h"
#include "config/MessageData.h"
#include "config/NetworkOperation.h"
#include "entry/HostReporter.h"
#include "events/EventTypeData.h"
#include "lifecycle/EngineServices.h"
#include "lifecycle/SequenceProcessor.h"
#include "models/funding/ModelEnums.h"
#include "platform/device/DeviceInfo.h"
#include "platform/dispatch/Scheduler.h"
#include "platform/json/Json.h"

#include <QUrl>

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace molvan {

class State;
class ErrorInfo;
enum class ButtonStateKey;

// The checkout engine: one object for the process that owns the seven step lists, the realtime link's
// callbacks and the session timer; its `HostReporter` turns the bus's end-of-checkout events into the
// host's callbacks.
//
// The host reaches it through `Checkout`; the sheet, the network steps, the web fallback and the timer
// reach it through the static operations below. Everything runs on the main thread.
//
//   SDK::set(config);             // resets the engine and the bus, stores the configuration, builds the lists
//   SDK::startup();               // arms the 900-second timer, runs the startup list
//   SDK::finishing();             // the buyer confirmed
//   SDK::shutdown(false, nullptr);
//
// A session runs from startup() to the engine reset that follows its end. Within it, a second start, a
// second cancel or a second shutdown (or error list) does nothing but log; the timer is invalidated at
// every end, the error list's included. The end-of-session reset runs after the shutdown event's delivery
// and is skipped when a newer configuration arrived meanwhile.
//
// One approve request per session: a finishing run that is pending refuses a second one, and a second
// approve request is never sent. While the approve request is in flight a cancel (the buyer's, the
// timer's, the activation check's) waits for its answer: an approval wins over it, a failure lets it go
// on. Answers of the engine's requests that arrive after their session ended are dropped.
class SDK final {
public:
    using Process = SequenceProcessor<State>;
    using ProcessPtr = std::shared_ptr<Process>;
    using RealtimeClosures = EngineServices::RealtimeClosures;
    using Completion = std::function<void()>;

    static constexpr platform::Duration sessionLifetime = platform::Duration(900.0);
    static constexpr const char* version = "1.0.9";

    // The single engine, made on first use.
    [[nodiscard]] static SDK& shared();

    // Configuration.
    static void set(std::shared_ptr<const CheckoutConfig> config);
    static void reset();

    // Session control.
    static void startup();
    static void finishing();
    static void shutdown(bool fromWeb, Completion completion = nullptr);
    static void finishWebCheckout(Completion completion = nullptr);
    static void logout();
    static void error(Completion completion = nullptr);
    static void invalidatePaysheetSession();

    // The realtime link: the six callbacks of an extended configuration's link, or only the first one.
    static void configureWebSocket(RealtimeClosures closures);
    static void configureWebSocket(std::function<void(const std::string&)> authenticate);

    // The web button's props: stored, and when present they set the pay token and the merchant's token.
    static void setProps(std::optional<MessageData> props);
    [[nodiscard]] static std::optional<MessageData> props();
    [[nodiscard]] static std::string sessionToken();
    static void setSessionToken(std::string token);

    // Pay now when the props ask to commit, or, without props, when the session's pay mode is pay now;
    // otherwise continue.
    [[nodiscard]] static PayMode payMode();
    // The call-to-action state a page starts from: payNow or continue_, after payMode().
    [[nodiscard]] static ButtonStateKey defaultButtonState();
    [[nodiscard]] static bool defaultButtonStateIsPayNow() { return payMode() == PayMode::payNow; }

    // The operation table: after every reset its four kinds, with "GraphQL Payload" under Inbound and
    // "GraphQL Finish Transaction" under Outbound; an extended configuration's operations follow them.
    // Readable from any thread (a copy).
    [[nodiscard]] NetworkOperationTable networkOperations() const;

    // Runs the first ActionBlock operation named `actionName`, asynchronously on `queue`, with `input` and
    // `completion`. False (and nothing runs) when there is none.
    static bool performIO(const std::string& actionName, NetworkInputPtr input, const dispatch::Queue& queue,
                          NetworkOperation::Completion completion);

    // Instance side.
    [[nodiscard]] std::shared_ptr<const CheckoutConfig> config() const;
    [[nodiscard]] std::shared_ptr<const ExtendedCheckoutConfig> extendedConfig() const;
    [[nodiscard]] bool isExtendedConfig() const { return extendedConfig() != nullptr; }
    [[nodiscard]] bool configVerified() const { return m_configVerified; }
    [[nodiscard]] const RealtimeClosures& realtimeClosures() const { return m_closures; }

    [[nodiscard]] std::string phoneModel() const;
    [[nodiscard]] std::string userAgent();
    [[nodiscard]] std::optional<QUrl> cachePath();

    [[nodiscard]] const ProcessPtr& startupProcess() const { return m_startup; }
    [[nodiscard]] const ProcessPtr& authenticateProcess() const { return m_authenticate; }
    [[nodiscard]] const ProcessPtr& finishingProcess() const { return m_finishing; }
    [[nodiscard]] const ProcessPtr& shutdownProcess() const { return m_shutdown; }
    [[nodiscard]] const ProcessPtr& finishWebCheckoutProcess() const { return m_finishWeb; }
    [[nodiscard]] const ProcessPtr& logoutProcess() const { return m_logout; }
    [[nodiscard]] const ProcessPtr& errorProcess() const { return m_error; }

    // What tells the host the session's outcome.
    [[nodiscard]] HostReporter& reporter() { return m_reporter; }

    // Whether a sheet is there to show the web fallback (and the approve-error dialog with it).
    [[nodiscard]] static bool webFallbackIsShown();

    // The app became active: a session started 900 seconds ago or more is cancelled.
    void applicationDidBecomeActive();

    // Diagnostics (tests): whether the session timer is armed, whether a session runs, whether an approve
    // request awaits its answer.
    [[nodiscard]] bool hasArmedTimer() const;
    [[nodiscard]] bool isSessionRunning() const { return m_sessionRunning; }
    [[nodiscard]] bool isApprovalInFlight() const { return m_approveInFlight; }

    // The serial of the session requests are sent in; it changes at every start and every engine reset,
    // so an answer can tell whether the session that asked for it is still the one running.
    [[nodiscard]] std::uint64_t sessionSerial() const { return m_sessionSerial; }
    [[nodiscard]] bool isCurrentSession(std::uint64_t serial) const { return serial == m_sessionSerial; }

    // The machine model as the user agent carries it: lower case, " " and "," replaced by "_";
    // "unknown_iphone" when unreadable.
    [[nodiscard]] static std::string machineModel(const std::optional<std::string>& machine);
    // "MolvanCheckout/" + machine model + " " + system name + " " + version + "/" + bundle name + "/" +
    // bundle identifier, with fallback words for the absent bundle values. userAgent() is this, built
    // once from the running device and bundle.
    [[nodiscard]] static std::string userAgentFrom(const platform::DeviceInfo& device,
        const std::optional<std::string>& bundleName, const std::optional<std::string>& bundleIdentifier);

    SDK(const SDK&) = delete;
    SDK& operator=(const SDK&) = delete;

private:
    // The checkout requests' view of the engine: the session serial and the approve request's bookkeeping.
    friend class EngineRequestContext;
    // The reporter reads whether a cancel waits for the approve answer, and hands back a stopped list.
    friend class HostReporter;

    SDK();

    void registerListeners();
    void buildLists();
    void adoptConfig(std::shared_ptr<const CheckoutConfig> config);
    void resetEngine();
    // Forgets what the session did (approve sent, cancel waiting, errors reported) and moves the serial on.
    void beginSessionRecord();
    void runList(const ProcessPtr& list, Completion completion, bool withPostCallback);
    void invalidateTimer();

    // The session's end as the engine takes it: a final error when the host heard no outcome, the engine's
    // reset once the event's delivery is over, the merchant's page after a web-button checkout.
    void onShutdownEvent(const ErrorPtr& error);
    // Runs the error list on the next turn, unless the session has ended by then.
    void endSessionWithError();
    // A list stopped on an error: the session ends with the error list unless it is ending already or the
    // web page has it.
    void endAfterStoppedList();

    HostReporter m_reporter;

    ProcessPtr m_startup;
    ProcessPtr m_authenticate;
    ProcessPtr m_finishing;
    ProcessPtr m_shutdown;
    ProcessPtr m_finishWeb;
    ProcessPtr m_logout;
    ProcessPtr m_error;

    RealtimeClosures m_closures;
    bool m_configVerified = false;
    std::optional<MessageData> m_props;
    std::string m_sessionToken;

    std::shared_ptr<platform::Timer> m_expirationTimer;
    std::uint64_t m_activationObserver = 0;
    // Bumped by every set(config:), so a deferred end-of-session reset can tell it is stale.
    std::uint64_t m_generation = 0;
    bool m_sessionRunning = false;
    bool m_sessionEnding = false;
    std::uint64_t m_sessionSerial = 0;
    bool m_finishingPending = false;
    bool m_approveSent = false;
    bool m_approveInFlight = false;
    // A cancel that arrived while the approve request was in flight; settled by its answer.
    bool m_cancelWaiting = false;
    // The web fallback took over the session: the native flow approves nothing more.
    bool m_webTookOver = false;

    // Guards the operation table, which performIO may read off the main thread.
    mutable std::mutex m_operationsMutex;
    NetworkOperationTable m_networkOperations;

    std::optional<std::string> m_userAgent;
    bool m_cachePathBuilt = false;
    std::optional<QUrl> m_cachePath;
};

} // namespace molvan
