#include "entry/SDK.h"

#include "analytics/Analytics.h"
#include "analytics/TrackApp.h"
#include "analytics/TrackError.h"
#include "config/WebRoute.h"
#include "entry/ConfigVerifier.h"
#include "entry/EngineRequestContext.h"
#include "entry/EngineServicesImpl.h"
#include "entry/NetworkEngineImpl.h"
#include "entry/StateSessionAccess.h"
#include "events/Events.h"
#include "lifecycle/SessionAccess.h"
#include "network/CheckoutRequests.h"
#include "network/DefaultNetworkOperations.h"
#include "platform/bundle/BundleInfo.h"
#include "platform/device/DeviceInfo.h"
#include "platform/dispatch/Dispatch.h"
#include "platform/files/Files.h"
#include "platform/log/Log.h"
#include "platform/notifications/AppNotifications.h"
#include "platform/opener/UrlOpener.h"
#include "platform/url/UrlPolicy.h"
#include "ui/foundation/PaysheetConfig.h"
#include "ui/pages/PaysheetPages.h"
#include "ui/paysheet/ButtonState.h"
#include "ui/paysheet/Paysheet.h"
#include "weblink/firebase/FirebaseConfig.h"
#include "weblink/web/WebExperienceRouter.h"

#include <algorithm>
#include <mutex>
#include <utility>

namespace molvan {

namespace {

using StepKind = SessionAccess::StepKind;

constexpr const char* shutdownListenerId = "SDK";
constexpr const char* webRoadListenerId = "SDK: web road";
constexpr const char* approveErrorListenerId = "SDK: approve error";
// The sheet's listeners (registered when it is made): while they are there, the sheet takes the web
// fallback and the approve-error dialog.
constexpr const char* sheetWebListenerId = "Open Web";
constexpr const char* sheetApproveErrorListenerId = "Error Approving Payment";

bool sheetListens(EventType kind, const char* id)
{
    const auto ids = Events::listenerIds(kind);
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// The final callback of a list: calls the caller's completion, if any.
SDK::Process::CallbackPtr postCallback(SDK::Completion completion)
{
    return std::make_shared<SDK::Process::Callback>(nullptr, std::nullopt,
        [completion = std::move(completion)](std::shared_ptr<State>, SDK::Process::Completion next) {
            if (completion)
                completion();
            if (next)
                next(nullptr);
        });
}

// The merchant's page after a web-button checkout: opened only when it is https (or http to loopback)
// with a host, so a page address from outside can never open a local file or another app.
std::optional<QUrl> openablePageURL(const std::string& encoded)
{
    const QString decoded = QUrl::fromPercentEncoding(QByteArray::fromStdString(encoded));
    if (decoded.isEmpty())
        return std::nullopt;
    const QUrl url(decoded, QUrl::StrictMode);
    if (!url::UrlPolicy::isAllowedRemote(url))
        return std::nullopt;
    return url;
}

} // namespace

SDK& SDK::shared()
{
    static SDK* engine = [] {
        auto* sdk = new SDK();
        // Before anything makes the sheet's registry: its default pages come from above the frame.
        PaysheetPages::install();
        EngineServices::install(std::make_shared<EngineServicesImpl>());
        NetworkEngine::install(std::make_shared<NetworkEngineImpl>());
        RequestContext::install(std::make_shared<EngineRequestContext>());
        WebExperienceRouter::installCheckoutStatePoll(&NetworkEngineImpl::askCheckoutState);
        FirebaseConfig::installEnginePropsSink([](const MessageData& props) { SDK::setProps(props); });
        if (!SessionAccess::current())
            SessionAccess::install(StateSessionAccess::make());
        return sdk;
    }();
    return *engine;
}

SDK::SDK()
    : m_reporter(*this)
    , m_startup(Process::create({}, &dispatch::Queue::main()))
    , m_authenticate(Process::create({}, &dispatch::Queue::main()))
    , m_finishing(Process::create({}, &dispatch::Queue::main()))
    , m_shutdown(Process::create({}, &dispatch::Queue::main()))
    , m_finishWeb(Process::create({}, &dispatch::Queue::main()))
    , m_logout(Process::create({}, &dispatch::Queue::main()))
    , m_error(Process::create({}, &dispatch::Queue::main()))
{
    m_activationObserver = platform::AppNotifications::addObserver(platform::AppNotification::didBecomeActive,
        [] { SDK::shared().applicationDidBecomeActive(); });
}

// MARK: - Configuration

void SDK::set(std::shared_ptr<const CheckoutConfig> config)
{
    SDK& sdk = shared();
    reset();
    ++sdk.m_generation;
    sdk.registerListeners();

    auto session = SessionAccess::current();
    if (!session) {
        log(LogLevel::error, {"No session state to configure"}, LogAudience::firstParty, LogGating::release);
        return;
    }
    session->reset();
    session->setConfig(config);
    session->setPayToken(config ? config->payToken().value_or(std::string()) : std::string());
    auto extended = std::dynamic_pointer_cast<const ExtendedCheckoutConfig>(config);
    Paysheet::config().brandedBackgroundConfig = extended ? extended->brandedBackgroundCheckoutConfig() : nullptr;
    sdk.buildLists();

    if (extended) {
        {
            std::lock_guard lock(sdk.m_operationsMutex);
            for (auto& operation : extended->networkOperations()) {
                if (auto it = sdk.m_networkOperations.find(operation.type); it != sdk.m_networkOperations.end())
                    it->second.push_back(std::move(operation));
            }
        }
        if (ExtendedConfigVerifier().verify(*extended)) {
            sdk.m_configVerified = true;
            sdk.adoptConfig(config);
        } else {
            sdk.m_configVerified = false;
            TrackError::config("Can not verify the app identity for this config", nullptr, true, CodeLocation::here());
        }
    } else if (config) {
        sdk.adoptConfig(config);
    }

    if (auto stored = session->config())
        log(LogLevel::log, {"Do something with this " + stored->description()});
}

void SDK::reset()
{
    shared().resetEngine();
}

void SDK::resetEngine()
{
    {
        std::lock_guard lock(m_operationsMutex);
        m_networkOperations.clear();
    }
    // The configuration goes without the setter's analytics set-up and tracking: a reset is no
    // configuration of its own, and the next one sets analytics up for itself.
    if (auto session = SessionAccess::current())
        session->setConfig(nullptr);
    m_configVerified = false;
    m_props.reset();
    Events::resetForConfiguration();
    // Only the shared reference goes: a sheet still on screen keeps its pages until it closes.
    Paysheet::dropShared();
    {
        std::lock_guard lock(m_operationsMutex);
        for (auto type : {NetworkActionType::Inbound, NetworkActionType::Outbound, NetworkActionType::InboundOutbound,
                          NetworkActionType::ActionBlock})
            m_networkOperations[type] = {};
        m_networkOperations[NetworkActionType::Inbound].push_back(DefaultNetworkOperations::graphQLPayloadOperation());
        m_networkOperations[NetworkActionType::Outbound].push_back(DefaultNetworkOperations::finishTransactionOperation());
    }
    // Nothing of one session's realtime link reaches the next: its callbacks and its token go.
    m_closures = RealtimeClosures{};
    m_sessionToken.clear();
    // A list still running belongs to the session being torn down: none of its steps runs into the next.
    for (const ProcessPtr& list : {m_startup, m_authenticate, m_finishing, m_shutdown, m_finishWeb, m_logout, m_error})
        list->stop();
    invalidateTimer();
    m_sessionRunning = false;
    m_sessionEnding = false;
    beginSessionRecord();
}

void SDK::beginSessionRecord()
{
    ++m_sessionSerial;
    m_finishingPending = false;
    m_approveSent = false;
    m_approveInFlight = false;
    m_cancelWaiting = false;
    m_reporter.beginSession();
    m_webTookOver = false;
}

void SDK::adoptConfig(std::shared_ptr<const CheckoutConfig> config)
{
    auto session = SessionAccess::current();
    if (!session)
        return;
    session->setConfig(std::move(config));
    // A new configuration starts analytics afresh: the previous button session's carried-over fields go, and
    // the log-service record is due again.
    Analytics::beginConfiguration();
    session->configureAnalytics();
    TrackApp::configUpdated(CodeLocation::here());
}

std::shared_ptr<const CheckoutConfig> SDK::config() const
{
    auto session = SessionAccess::current();
    return session ? session->config() : nullptr;
}

std::shared_ptr<const ExtendedCheckoutConfig> SDK::extendedConfig() const
{
    return std::dynamic_pointer_cast<const ExtendedCheckoutConfig>(config());
}

void SDK::buildLists()
{
    auto session = SessionAccess::current();
    if (!session)
        return;
    auto make = [&](StepKind kind) { return session->makeStep(kind); };
    auto present = [](std::vector<Process::CallbackPtr> steps) {
        std::erase(steps, nullptr);
        return steps;
    };

    const std::vector<Process::CallbackPtr> authenticate = present({make(StepKind::authenticate),
        make(StepKind::eligibility), make(StepKind::lsatUpgrade), make(StepKind::inboundNetwork),
        make(StepKind::moveToHomepage)});
    m_authenticate->setCallbacks(authenticate);

    std::vector<Process::CallbackPtr> startup = present({make(StepKind::beginAnalytics), make(StepKind::configureUI),
        make(StepKind::initializeUI), make(StepKind::initializeFirebase), make(StepKind::updateClientConfig)});
    startup.insert(startup.end(), authenticate.begin(), authenticate.end());
    m_startup->setCallbacks(std::move(startup));

    m_finishing->setCallbacks(present({make(StepKind::moveToFinishingPage), make(StepKind::outboundNetwork)}));
    m_shutdown->setCallbacks(present({make(StepKind::moveToShutdownPage), make(StepKind::shutdownFirebase),
        make(StepKind::dismissPaysheet), make(StepKind::resetEnvironment)}));
    m_finishWeb->setCallbacks(present({make(StepKind::moveToShutdownPage), make(StepKind::approveWebCheckout),
        make(StepKind::dismissPaysheet), make(StepKind::resetEnvironment)}));

    std::vector<Process::CallbackPtr> logoutSteps = present({make(StepKind::logout)});
    logoutSteps.insert(logoutSteps.end(), authenticate.begin(), authenticate.end());
    m_logout->setCallbacks(std::move(logoutSteps));

    m_error->setCallbacks(present({make(StepKind::moveToErrorPage), make(StepKind::shutdownFirebase),
        make(StepKind::dismissPaysheet), make(StepKind::resetEnvironment)}));
}

// MARK: - Listeners

void SDK::registerListeners()
{
    Events::listen(EventType::sdkShutdown, shutdownListenerId, EventPlayback::lastSuccessful,
        [](const EventTypeData&, const ErrorPtr& error) { SDK::shared().onShutdownEvent(error); });
    // The approval, error and cancel events become the host's callbacks.
    m_reporter.registerListeners();
    // The sheet shows the web fallback and the approve-error dialog; a session without a sheet to do so
    // must not wait for a buyer who can never answer: it ends at once with its error.
    // The end comes on the next turn, once every listener has heard the event.
    Events::listenFor<EventTypeData::openWeb>(webRoadListenerId, EventPlayback::lastSuccessful,
        [](const EventTypeData::openWeb& event, const ErrorPtr&) {
            if (!event.route || event.route->kind() != WebRoute::Kind::fallback)
                return;
            SDK& sdk = SDK::shared();
            sdk.m_webTookOver = sdk.m_sessionRunning;
            if (!SDK::webFallbackIsShown())
                sdk.endSessionWithError();
        });
    Events::listen(EventType::errorApprovingPayment, approveErrorListenerId, EventPlayback::lastSuccessful,
        [](const EventTypeData&, const ErrorPtr&) {
            if (!sheetListens(EventType::errorApprovingPayment, sheetApproveErrorListenerId))
                SDK::shared().endSessionWithError();
        });
}

void SDK::endAfterStoppedList()
{
    // A list of the ending (shutdown, error) that stops is already on its way out; so is a session the web
    // page has taken over, whose outcome comes from the page.
    if (!m_sessionEnding && !m_webTookOver)
        endSessionWithError();
}

void SDK::endSessionWithError()
{
    if (!m_sessionRunning)
        return;
    const std::uint64_t serial = m_sessionSerial;
    dispatch::onMain([serial] {
        if (SDK::shared().isCurrentSession(serial))
            SDK::error();
    }, dispatch::Turn::later);
}

bool SDK::webFallbackIsShown()
{
    return sheetListens(EventType::openWeb, sheetWebListenerId);
}

void SDK::onShutdownEvent(const ErrorPtr& error)
{
    m_reporter.endWithoutOutcome("shutdown");
    // Every shutdown listener sees the ending configuration; the engine resets once the delivery is over,
    // unless a newer configuration has arrived by then.
    const std::uint64_t generation = m_generation;
    dispatch::onMain([generation] {
        SDK& sdk = SDK::shared();
        if (sdk.m_generation == generation)
            SDK::reset();
    }, dispatch::Turn::later);
    if (error)
        return;
    auto extended = extendedConfig();
    if (!extended)
        return;
    if (auto page = extended->pageUrl()) {
        if (auto url = openablePageURL(*page))
            platform::UrlOpener::current().open(*url, [](bool) {});
    }
}

// MARK: - Session control

void SDK::startup()
{
    SDK& sdk = shared();
    if (sdk.m_sessionRunning) {
        log(LogLevel::warn, {"A checkout session is already running; start ignored"}, LogAudience::firstParty,
            LogGating::release);
        return;
    }
    auto session = SessionAccess::current();
    if (session)
        session->setStartupDate(platform::Scheduler::current().now());
    sdk.invalidateTimer();
    sdk.m_expirationTimer = platform::Timer::scheduled(sessionLifetime, platform::Timer::Repeats::no,
        [] { SDK::invalidatePaysheetSession(); });
    sdk.m_sessionRunning = true;
    sdk.m_sessionEnding = false;
    sdk.beginSessionRecord();
    if (session)
        sdk.m_startup->go(session->state());
}

void SDK::finishing()
{
    SDK& sdk = shared();
    if (sdk.m_finishingPending || sdk.m_approveSent || sdk.m_sessionEnding) {
        log(LogLevel::warn, {"The checkout is already finishing; finishing ignored"}, LogAudience::firstParty,
            LogGating::release);
        return;
    }
    if (sdk.m_webTookOver) {
        // The web page has the order now; a native approval beside it would be a second road to one outcome.
        log(LogLevel::warn, {"The web checkout took over this session; finishing ignored"}, LogAudience::firstParty,
            LogGating::release);
        return;
    }
    sdk.m_finishingPending = true;
    const std::uint64_t serial = sdk.m_sessionSerial;
    sdk.runList(sdk.m_finishing, [serial] {
        SDK& engine = SDK::shared();
        if (engine.isCurrentSession(serial))
            engine.m_finishingPending = false;
    }, true);
}

void SDK::logout()
{
    shared().runList(shared().m_logout, nullptr, false);
}

void SDK::shutdown(bool fromWeb, Completion completion)
{
    SDK& sdk = shared();
    if (sdk.m_sessionEnding) {
        log(LogLevel::warn, {"The checkout session is already ending; shutdown ignored"}, LogAudience::firstParty,
            LogGating::release);
        return;
    }
    sdk.m_sessionEnding = true;
    TrackApp::flowCompleted(fromWeb ? "from web" : "not web", CodeLocation::here());
    dispatch::onMain([] { SDK::shared().invalidateTimer(); }, dispatch::Turn::later);
    if (fromWeb)
        finishWebCheckout(std::move(completion));
    else
        sdk.runList(sdk.m_shutdown, std::move(completion), true);
}

void SDK::finishWebCheckout(Completion completion)
{
    shared().runList(shared().m_finishWeb, std::move(completion), true);
}

void SDK::error(Completion completion)
{
    SDK& sdk = shared();
    if (sdk.m_sessionEnding) {
        log(LogLevel::warn, {"The checkout session is already ending; error list ignored"}, LogAudience::firstParty,
            LogGating::release);
        return;
    }
    sdk.m_sessionEnding = true;
    sdk.invalidateTimer();
    sdk.m_reporter.endWithoutOutcome("error list");
    sdk.runList(sdk.m_error, std::move(completion), true);
}

void SDK::invalidatePaysheetSession()
{
    SDK& sdk = shared();
    auto session = SessionAccess::current();
    if (sdk.m_sessionEnding || (session && session->didCancel())) {
        log(LogLevel::warn, {"The checkout session is already ending; cancel ignored"}, LogAudience::firstParty,
            LogGating::release);
        return;
    }
    if (sdk.m_approveInFlight) {
        // The server may be approving the order right now: its answer decides.
        if (!sdk.m_cancelWaiting)
            log(LogLevel::warn, {"An approval is in flight; the cancel waits for its answer"}, LogAudience::firstParty,
                LogGating::release);
        sdk.m_cancelWaiting = true;
        return;
    }
    if (session)
        session->setDidCancel(true);
    Events::fire(EventTypeData::onCancel{});
    shutdown(false, nullptr);
}

void SDK::runList(const ProcessPtr& list, Completion completion, bool withPostCallback)
{
    auto session = SessionAccess::current();
    if (!session)
        return;
    list->go(session->state(), withPostCallback ? postCallback(std::move(completion)) : nullptr);
}

void SDK::applicationDidBecomeActive()
{
    auto session = SessionAccess::current();
    const auto started = session ? session->startupDate() : std::nullopt;
    if (!started)
        return;
    if (platform::Scheduler::current().now() - *started >= sessionLifetime)
        invalidatePaysheetSession();
}

void SDK::invalidateTimer()
{
    if (m_expirationTimer)
        m_expirationTimer->invalidate();
    m_expirationTimer.reset();
}

bool SDK::hasArmedTimer() const
{
    return m_expirationTimer && m_expirationTimer->isValid();
}

// MARK: - Operation table

NetworkOperationTable SDK::networkOperations() const
{
    std::lock_guard lock(m_operationsMutex);
    return m_networkOperations;
}

bool SDK::performIO(const std::string& actionName, NetworkInputPtr input, const dispatch::Queue& queue,
                    NetworkOperation::Completion completion)
{
    std::optional<NetworkOperation> found;
    {
        SDK& sdk = shared();
        std::lock_guard lock(sdk.m_operationsMutex);
        auto it = sdk.m_networkOperations.find(NetworkActionType::ActionBlock);
        if (it == sdk.m_networkOperations.end())
            return false;
        for (const auto& operation : it->second) {
            if (operation.actionName && *operation.actionName == actionName) {
                found = operation;
                break;
            }
        }
    }
    if (!found)
        return false;
    queue.async([operation = std::move(*found), input = std::move(input), completion = std::move(completion)] {
        if (operation.operation)
            operation.operation(input, completion);
    });
    return true;
}

// MARK: - Realtime link and props

void SDK::configureWebSocket(RealtimeClosures closures)
{
    shared().m_closures = std::move(closures);
}

void SDK::configureWebSocket(std::function<void(const std::string&)> authenticate)
{
    shared().m_closures.authenticateWebSocketWithAccessToken = std::move(authenticate);
}

void SDK::setProps(std::optional<MessageData> props)
{
    SDK& sdk = shared();
    sdk.m_props = props;
    if (!props)
        return;
    if (auto session = SessionAccess::current()) {
        session->setPayToken(props->orderID);
        session->setLsatAccessToken(props->facilitatorAccessToken);
    }
}

std::optional<MessageData> SDK::props()
{
    return shared().m_props;
}

std::string SDK::sessionToken()
{
    return shared().m_sessionToken;
}

void SDK::setSessionToken(std::string token)
{
    shared().m_sessionToken = std::move(token);
}

PayMode SDK::payMode()
{
    if (const auto& props = shared().m_props)
        return props->commit ? PayMode::payNow : PayMode::continue_;
    auto session = SessionAccess::current();
    const auto mode = session ? session->payMode() : std::nullopt;
    return mode.value_or(0) == 1 ? PayMode::payNow : PayMode::continue_;
}

ButtonStateKey SDK::defaultButtonState()
{
    return payMode() == PayMode::payNow ? ButtonStateKey::payNow : ButtonStateKey::continue_;
}

// MARK: - Identity

std::string SDK::machineModel(const std::optional<std::string>& machine)
{
    if (!machine)
        return "unknown_iphone";
    std::string model = *machine;
    for (char& c : model) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        else if (c == ' ' || c == ',')
            c = '_';
    }
    return model;
}

std::string SDK::phoneModel() const
{
    return machineModel(platform::DeviceInfo::current().machine);
}

std::string SDK::userAgent()
{
    if (!m_userAgent)
        m_userAgent = userAgentFrom(platform::DeviceInfo::current(), platform::BundleInfo::text(platform::BundleInfo::nameKey),
                                    platform::BundleInfo::text(platform::BundleInfo::identifierKey));
    return *m_userAgent;
}

std::string SDK::userAgentFrom(const platform::DeviceInfo& device, const std::optional<std::string>& bundleName,
                               const std::optional<std::string>& bundleIdentifier)
{
    return "MolvanCheckout/" + machineModel(device.machine) + " " + device.systemName + " " + device.systemVersion
        + "/" + bundleName.value_or("UndeterminediOSApp") + "/" + bundleIdentifier.value_or("UndeterminediOSPackage");
}

std::optional<QUrl> SDK::cachePath()
{
    if (!m_cachePathBuilt) {
        m_cachePathBuilt = true;
        if (auto folder = platform::Files::cachesDirectory({QStringLiteral("com.molvan.ixo")}))
            m_cachePath = QUrl::fromLocalFile(*folder);
    }
    return m_cachePath;
}

} // namespace molvan
