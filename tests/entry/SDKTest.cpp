#include "EntryFakes.h"
#include "config/WebRoute.h"
#include "entry/CheckoutEntry.h"
#include "entry/ConfigVerifier.h"
#include "entry/ExtendedConfig.h"
#include "entry/SDK.h"
#include "events/Events.h"
#include "molvan/Approval.h"
#include "molvan/Checkout.h"
#include "molvan/ErrorInfo.h"
#include "platform/bundle/BundleInfo.h"
#include "platform/device/DeviceInfo.h"
#include "platform/notifications/AppNotifications.h"
#include "support/AnalyticsRecorder.h"
#include "support/BusSpy.h"
#include "support/EngineReset.h"
#include "support/FakeUrlOpener.h"
#include "support/LogCapture.h"
#include "support/Pump.h"
#include "support/VirtualClock.h"
#include "ui/paysheet/ButtonState.h"

#include <gtest/gtest.h>

namespace molvan {
namespace {

using test::FakeSession;

// What the host heard.
struct Host {
    std::vector<std::shared_ptr<const Approval>> approvals;
    int cancels = 0;
    std::vector<std::shared_ptr<const ErrorInfo>> errors;

    int outcomes() const { return static_cast<int>(approvals.size() + errors.size()) + cancels; }
};

std::shared_ptr<ConfigRecord> makeConfig(Host& host, const std::string& clientID = "client-1")
{
    return ConfigRecord::make(clientID, "EC-1", "https://shop.example/app", "shop",
        [&host](const std::shared_ptr<const Approval>& a) { host.approvals.push_back(a); },
        [&host] { ++host.cancels; },
        [&host](const std::shared_ptr<const ErrorInfo>& e) { host.errors.push_back(e); },
        Environment::sandbox);
}

std::shared_ptr<ExtendedConfig> makeExtended(Host& host, const std::string& clientID,
                                             std::shared_ptr<RealtimeLink> link, std::optional<std::string> pageUrl)
{
    auto config = std::make_shared<ExtendedConfig>(clientID, std::string("EC-9"), std::nullopt, "shop",
        [&host](const std::shared_ptr<const Approval>& a) { host.approvals.push_back(a); },
        [&host] { ++host.cancels; },
        [&host](const std::shared_ptr<const ErrorInfo>& e) { host.errors.push_back(e); },
        Environment::sandbox);
    config->setFirebaseConfig(std::move(link));
    config->setPageUrl(std::move(pageUrl));
    return config;
}

std::vector<std::string> names(const SDK::ProcessPtr& list)
{
    std::vector<std::string> out;
    for (const auto& step : list->callbacks())
        out.push_back(step->id());
    return out;
}

std::shared_ptr<const CheckoutCompleteResult> approvedResult(std::optional<std::string> payer, std::optional<std::string> ec)
{
    return test::approvedAnswer(std::move(payer), std::move(ec));
}

const std::string firstPartyID = ExtendedConfigVerifier().IDs[2];

class SDKTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        session = FakeSession::install();
    }
    void TearDown() override
    {
        test::resetEngine();
    }

    // A started session whose buyer is still on the sheet: its startup list waits at "Authenticate".
    void startOnTheSheet(Host& who)
    {
        CheckoutEntry::set(makeConfig(who));
        session->held = {"Authenticate"};
        Checkout::start();
    }

    test::VirtualClock clock;
    test::FakeUrlOpener opener;
    std::shared_ptr<FakeSession> session;
    test::AnalyticsRecorder tracking;
    Host host;
};

TEST_F(SDKTest, SetBuildsTheSevenListsWithTheAuthenticateStepsShared)
{
    SDK::set(makeConfig(host));
    const SDK& sdk = SDK::shared();
    const std::vector<std::string> authenticate = {"Authenticate", "Eligibility Step",
        "Upgrade the Low Scoped Access Token", "Inbound Network Calls", "MoveToHomepageStep"};
    std::vector<std::string> startup = {"Begin Analytics", "Configure UI", "Initialize UI", "Initialize Firebase",
                                        "Update Client Config"};
    startup.insert(startup.end(), authenticate.begin(), authenticate.end());
    std::vector<std::string> logout = {"Reset after logout"};
    logout.insert(logout.end(), authenticate.begin(), authenticate.end());

    EXPECT_EQ(names(sdk.authenticateProcess()), authenticate);
    EXPECT_EQ(names(sdk.startupProcess()), startup);
    EXPECT_EQ(names(sdk.finishingProcess()), (std::vector<std::string>{"Finishing checkout", "Outbound Network Calls"}));
    EXPECT_EQ(names(sdk.shutdownProcess()),
              (std::vector<std::string>{"Dismiss UI", "Shutdown Firebase", "Dismiss UI", "Reset environment"}));
    EXPECT_EQ(names(sdk.finishWebCheckoutProcess()),
              (std::vector<std::string>{"Dismiss UI", "Approve Web Checkout", "Dismiss UI", "Reset environment"}));
    EXPECT_EQ(names(sdk.logoutProcess()), logout);
    EXPECT_EQ(names(sdk.errorProcess()),
              (std::vector<std::string>{"Received Error", "Shutdown Firebase", "Dismiss UI", "Reset environment"}));

    // The same step objects, not copies, end the startup and logout lists.
    for (std::size_t i = 0; i < authenticate.size(); ++i) {
        EXPECT_EQ(sdk.startupProcess()->callbacks()[5 + i], sdk.authenticateProcess()->callbacks()[i]);
        EXPECT_EQ(sdk.logoutProcess()->callbacks()[1 + i], sdk.authenticateProcess()->callbacks()[i]);
    }

    // A second configuration makes new step objects.
    auto first = sdk.authenticateProcess()->callbacks()[0];
    SDK::set(makeConfig(host));
    EXPECT_NE(sdk.authenticateProcess()->callbacks()[0], first);
}

TEST_F(SDKTest, SetStoresTheConfigurationAndRegistersTheFourListeners)
{
    auto config = makeConfig(host);
    SDK::set(config);
    EXPECT_EQ(session->config(), config);
    EXPECT_EQ(session->payToken(), "EC-1");
    EXPECT_FALSE(SDK::shared().configVerified());
    // Once, for the adopted configuration: the reset before it sets nothing up.
    EXPECT_EQ(tracking.named("update_client_config").size(), 1u);
    EXPECT_EQ(tracking.named("update_client_config")[0].outcome, "updated");
    EXPECT_EQ(session->analyticsSetups, 1);
    SDK::reset();
    EXPECT_EQ(session->analyticsSetups, 1);
    EXPECT_EQ(tracking.named("update_client_config").size(), 1u);
    SDK::set(config);

    auto has = [](EventType kind, const std::string& id) {
        const auto ids = Events::listenerIds(kind);
        return std::find(ids.begin(), ids.end(), id) != ids.end();
    };
    EXPECT_TRUE(has(EventType::sdkShutdown, "SDK"));
    EXPECT_TRUE(has(EventType::sdkApprovePayment, "Approve Payment"));
    EXPECT_TRUE(has(EventType::onError, "Checkout Error"));
    EXPECT_TRUE(has(EventType::onCancel, "Cancel RTDB message"));
}

// The host's Config is a handle: the session keeps the record behind it, so what the host sets after
// handing it over is what the checkout reads.
TEST_F(SDKTest, HostConfigurationIsTheOneTheSessionKeeps)
{
    auto config = Config::make("client-1", "EC-1", "https://shop.example/app", "shop", nullptr, nullptr, nullptr,
                               Environment::sandbox);
    Checkout::set(config);
    const auto kept = session->config();
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->clientID(), "client-1");
    EXPECT_EQ(session->payToken(), "EC-1");
    EXPECT_EQ(kept->description(), config->description());

    int cancels = 0;
    config->setOnCancel([&cancels] { ++cancels; });
    config->setUniversalLink("https://shop.example/later");
    ASSERT_TRUE(kept->onCancel());
    kept->onCancel()();
    EXPECT_EQ(cancels, 1);
    EXPECT_EQ(kept->universalLink(), "https://shop.example/later");
}

TEST_F(SDKTest, UnverifiedExtendedConfigurationIsStoredButNotWired)
{
    test::LogCapture logs;
    auto link = std::make_shared<test::FakeRealtimeLink>();
    auto config = makeExtended(host, "not-first-party", link, std::nullopt);
    CheckoutEntry::set(config);

    EXPECT_FALSE(SDK::shared().configVerified());
    EXPECT_EQ(session->config(), config);
    EXPECT_EQ(session->payToken(), "EC-9");
    // Reported, and reported again for the host's developers.
    EXPECT_EQ(logs.count("Can not verify the app identity for this config"), 2u);
    // The engine's setter did not run: no analytics set-up, no "update_client_config".
    EXPECT_TRUE(tracking.named("update_client_config").empty());
    EXPECT_EQ(session->analyticsSetups, 0);
    EXPECT_FALSE(SDK::shared().realtimeClosures().onCancelRTDBMessageClosure);
}

TEST_F(SDKTest, VerifiedExtendedConfigurationWiresTheRealtimeLink)
{
    auto link = std::make_shared<test::FakeRealtimeLink>();
    CheckoutEntry::set(makeExtended(host, firstPartyID, link, std::nullopt));
    EXPECT_TRUE(SDK::shared().configVerified());
    const auto& closures = SDK::shared().realtimeClosures();
    ASSERT_TRUE(closures.authenticateWebSocketWithAccessToken);
    ASSERT_TRUE(closures.setPropsRTDBMessageClosure);
    ASSERT_TRUE(closures.stopObservingSetPropsRTDBMessageClosure);
    ASSERT_TRUE(closures.onApproveRTDBMessageClosure);
    ASSERT_TRUE(closures.onErrorRTDBMessageClosure);
    ASSERT_TRUE(closures.onCancelRTDBMessageClosure);
    closures.authenticateWebSocketWithAccessToken("session-token");
    EXPECT_EQ(link->tokens, std::vector<std::string>{"session-token"});

    // Without a link, an allow-listed configuration wires nothing.
    CheckoutEntry::set(makeExtended(host, firstPartyID, nullptr, std::nullopt));
    EXPECT_FALSE(SDK::shared().realtimeClosures().onCancelRTDBMessageClosure);
}

TEST_F(SDKTest, StartRecordsTheTriggerRunsTheStartupListAndArmsTheTimer)
{
    CheckoutEntry::set(makeConfig(host));
    Checkout::start(Experience::native);
    EXPECT_EQ(tracking.named("inapp_xo_triggered").size(), 1u);
    EXPECT_EQ(tracking.named("inapp_xo_triggered")[0].outcome, "success");
    EXPECT_EQ(tracking.pageEvents().size(), 1u);
    EXPECT_EQ(session->ran.size(), 10u);
    EXPECT_TRUE(SDK::shared().hasArmedTimer());
    EXPECT_EQ(session->startupDate(), clock.now());

    // A second start while the session runs does nothing.
    test::LogCapture logs;
    Checkout::start(Experience::native);
    EXPECT_EQ(session->ran.size(), 10u);
    EXPECT_TRUE(logs.contains("already running"));
}

TEST_F(SDKTest, TheSessionTimerCancelsAt900SecondsNotBefore)
{
    startOnTheSheet(host);
    clock.advance(platform::seconds(899));
    EXPECT_EQ(host.cancels, 0);
    clock.advance(platform::seconds(1));
    EXPECT_EQ(host.cancels, 1);
    EXPECT_TRUE(session->didCancel() || session->resets > 0);
    EXPECT_EQ(std::count(session->ran.begin(), session->ran.end(), "Reset environment"), 1);
    test::pumpEvents();
    EXPECT_FALSE(SDK::shared().hasArmedTimer());
    EXPECT_EQ(host.outcomes(), 1);
}

TEST_F(SDKTest, ActivationChecksTheSameLimit)
{
    struct Case {
        double after;
        int cancels;
    };
    for (const Case c : {Case{899, 0}, Case{900, 1}, Case{5000, 1}}) {
        SCOPED_TRACE(c.after);
        Host local;
        startOnTheSheet(local);
        // Time passes while the app is in the background: the timer cannot fire before the app is active.
        clock.setNow(clock.now() + std::chrono::duration_cast<std::chrono::system_clock::duration>(platform::seconds(c.after)));
        platform::AppNotifications::post(platform::AppNotification::didBecomeActive);
        EXPECT_EQ(local.cancels, c.cancels);
        // The timer that falls due right after does not cancel a second time.
        clock.runDue();
        EXPECT_EQ(local.cancels, c.cancels == 0 ? 0 : 1);
        SDK::reset();
        test::pumpEvents();
    }
    // After the session ended there is no start time: activation does nothing.
    platform::AppNotifications::post(platform::AppNotification::didBecomeActive);
}

TEST_F(SDKTest, CancelAndShutdownRunOncePerSession)
{
    CheckoutEntry::set(makeConfig(host));
    session->held = {"Authenticate", "Shutdown Firebase"};
    Checkout::start();
    SDK::invalidatePaysheetSession();
    SDK::invalidatePaysheetSession();
    SDK::shutdown(false, nullptr);
    SDK::error(nullptr);
    EXPECT_EQ(host.cancels, 1);
    EXPECT_EQ(std::count(session->ran.begin(), session->ran.end(), "Shutdown Firebase"), 1);
    EXPECT_EQ(tracking.named("inapp_xo_flow_completion").size(), 1u);
    EXPECT_EQ(tracking.named("inapp_xo_flow_completion")[0].info, "not web");
}

TEST_F(SDKTest, EverySessionEndInvalidatesTheTimer)
{
    struct Case {
        const char* label;
        std::function<void()> end;
        const char* lastStep;
    };
    bool completed = false;
    const Case cases[] = {
        {"shutdown", [] { SDK::shutdown(false, nullptr); }, "Shutdown Firebase"},
        {"shutdown from the web", [&] { SDK::shutdown(true, [&] { completed = true; }); }, "Approve Web Checkout"},
        {"error list", [] { SDK::error(nullptr); }, "Received Error"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        Host local;
        startOnTheSheet(local);
        session->ran.clear();
        c.end();
        test::pumpEvents();
        EXPECT_FALSE(SDK::shared().hasArmedTimer());
        EXPECT_NE(std::find(session->ran.begin(), session->ran.end(), c.lastStep), session->ran.end());
        // Long after, nothing fires into whatever comes next.
        clock.advance(platform::seconds(1000));
        EXPECT_EQ(local.cancels, 0);
    }
    EXPECT_TRUE(completed);
}

TEST_F(SDKTest, ApprovalReachesTheHostOnceWithPayerTokenAndIntent)
{
    CheckoutEntry::set(makeConfig(host));
    session->m_intent = "CAPTURE";
    Events::fire(EventTypeData::sdkApprovePayment{.result = approvedResult("PAYER-1", "EC-1"), .error = nullptr});
    ASSERT_EQ(host.approvals.size(), 1u);
    EXPECT_EQ(host.approvals[0]->payerID(), "PAYER-1");
    EXPECT_EQ(host.approvals[0]->ecToken(), "EC-1");
    EXPECT_EQ(host.approvals[0]->intent(), "CAPTURE");
    EXPECT_TRUE(host.errors.empty());
}

TEST_F(SDKTest, IncompleteApprovalReachesTheHostAsAnError)
{
    struct Case {
        const char* label;
        std::optional<std::string> payer, ec, intent;
    };
    const Case cases[] = {
        {"no payer", std::nullopt, "EC-1", "CAPTURE"},
        {"no cart", "PAYER-1", std::nullopt, "CAPTURE"},
        {"no intent", "PAYER-1", "EC-1", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        Host local;
        CheckoutEntry::set(makeConfig(local));
        session->m_intent = c.intent;
        Events::fire(EventTypeData::sdkApprovePayment{.result = approvedResult(c.payer, c.ec), .error = nullptr});
        EXPECT_TRUE(local.approvals.empty());
        ASSERT_EQ(local.errors.size(), 1u);
        EXPECT_EQ(local.errors[0]->reason(), "approval response incomplete");
        EXPECT_EQ(local.errors[0]->correlationIDs(), session->correlationIDs());
    }
}

TEST_F(SDKTest, OneFailureReachesOnErrorOnceWithTheLiveCorrelationIDs)
{
    CheckoutEntry::set(makeConfig(host));
    session->m_intent = "CAPTURE";
    auto failure = makeError("the approval failed");
    Events::fire(EventTypeData::onError{failure});
    Events::fire(EventTypeData::sdkApprovePayment{.result = approvedResult("PAYER-1", "EC-1"), .error = failure});
    ASSERT_EQ(host.errors.size(), 1u);
    EXPECT_TRUE(host.approvals.empty()); // a payload with an error is an error, whatever else it carries
    EXPECT_EQ(host.errors[0]->reason(), failure->localizedDescription());
    ASSERT_EQ(host.errors[0]->correlationIDs(), session->correlationIDs());
    session->correlationIDs()->setFinishCheckoutDebugID("corr-9");
    EXPECT_EQ(host.errors[0]->correlationIDs()->finishCheckoutDebugID(), "corr-9");

    // A different failure is a second report.
    Events::fire(EventTypeData::onError{makeError("another")});
    EXPECT_EQ(host.errors.size(), 2u);
}

// A host tells a report from the outcome: reports first, then exactly one final outcome, then nothing.
TEST_F(SDKTest, ReportsComeBeforeTheOneFinalOutcomeAndNothingFollowsIt)
{
    using Consequence = EventTypeData::ErrorConsequence;
    struct Case {
        const char* label;
        std::function<void()> outcome;
        int approvals, cancels, finalErrors;
    };
    const Case cases[] = {
        {"approval",
         [] { Events::fire(EventTypeData::sdkApprovePayment{.result = approvedResult("PAYER-1", "EC-1"), .error = nullptr}); },
         1, 0, 0},
        {"cancel", [] { SDK::invalidatePaysheetSession(); }, 0, 1, 0},
        {"error", [] { Events::fire(EventTypeData::onError{makeError("the approval failed")}); }, 0, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        Host local;
        CheckoutEntry::set(makeConfig(local));
        session->held = {"Authenticate", "Shutdown Firebase"};
        session->m_intent = "CAPTURE";
        Checkout::start();
        Events::fire(EventTypeData::onError{makeError("renewal refused"), {}, Consequence::report});
        c.outcome();
        // Whatever comes after the outcome reaches nobody.
        Events::fire(EventTypeData::sdkApprovePayment{.result = approvedResult("PAYER-1", "EC-1"), .error = nullptr});
        Events::fire(EventTypeData::onCancel{});
        Events::fire(EventTypeData::onError{makeError("late")});
        Events::fire(EventTypeData::onError{makeError("late report"), {}, Consequence::report});
        test::pumpEvents();

        ASSERT_EQ(local.errors.size(), 1u + c.finalErrors);
        EXPECT_FALSE(local.errors[0]->endsSession());
        EXPECT_EQ(local.errors[0]->reason(), "renewal refused");
        if (c.finalErrors) {
            EXPECT_TRUE(local.errors[1]->endsSession());
        }
        EXPECT_EQ(int(local.approvals.size()), c.approvals);
        EXPECT_EQ(local.cancels, c.cancels);
    }
}

// Once the web page has the order, the home page under it approves nothing: one road to one outcome.
TEST_F(SDKTest, AfterTheWebFallbackTheNativeFinishingIsRefused)
{
    startOnTheSheet(host);
    Events::listen(EventType::openWeb, "Open Web", EventPlayback::lastSuccessful, [](const EventTypeData&, const ErrorPtr&) {});
    Events::fire(EventTypeData::openWeb{std::make_shared<const WebRoute>(WebRoute::fallback(FallbackType::userCheckoutFailPayloadService))});
    session->ran.clear();
    SDK::finishing();
    test::pumpEvents();
    EXPECT_EQ(std::count(session->ran.begin(), session->ran.end(), "Finishing checkout"), 0);
    EXPECT_TRUE(SDK::shared().hasArmedTimer()); // the web page's session goes on

    // The next session approves natively again.
    startOnTheSheet(host);
    session->ran.clear();
    SDK::finishing();
    test::pumpEvents();
    EXPECT_EQ(std::count(session->ran.begin(), session->ran.end(), "Finishing checkout"), 1);
}

// The sheet shows the web fallback and the approve-error dialog. Without a sheet to do so, the session
// ends at once with its error rather than waiting for a buyer who can never answer; with one, the error
// that sends the buyer to the web page is a report.
TEST_F(SDKTest, WithoutASheetAFailureThatWantsTheSheetEndsTheSessionAtOnce)
{
    using Consequence = EventTypeData::ErrorConsequence;
    struct Case {
        const char* label;
        bool sheet;
        std::function<void()> fail;
        bool endsAtOnce;
    };
    const auto fallBack = [] {
        Events::fire(EventTypeData::onError{makeError("the payload failed"), {}, Consequence::webFallback});
        Events::fire(EventTypeData::openWeb{std::make_shared<const WebRoute>(WebRoute::fallback(FallbackType::userCheckoutFailPayloadService))});
    };
    const auto approvalFails = [] {
        Events::fire(EventTypeData::onError{makeError("the approval failed")});
        Events::fire(EventTypeData::errorApprovingPayment{});
    };
    const Case cases[] = {
        {"web fallback without a sheet", false, fallBack, true},
        {"web fallback with a sheet", true, fallBack, false},
        {"approve error without a sheet", false, approvalFails, true},
        {"approve error with a sheet", true, approvalFails, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        Host local;
        startOnTheSheet(local);
        if (c.sheet) {
            // What the sheet registers when it is made.
            Events::listen(EventType::openWeb, "Open Web", EventPlayback::lastSuccessful, [](const EventTypeData&, const ErrorPtr&) {});
            Events::listen(EventType::errorApprovingPayment, "Error Approving Payment", EventPlayback::lastSuccessful,
                [](const EventTypeData&, const ErrorPtr&) {});
        }
        session->ran.clear();
        c.fail();
        test::pumpEvents();
        ASSERT_EQ(local.errors.size(), 1u);
        const bool errorListRan = std::find(session->ran.begin(), session->ran.end(), "Received Error") != session->ran.end();
        EXPECT_EQ(errorListRan, c.endsAtOnce);
        EXPECT_EQ(SDK::shared().hasArmedTimer(), !c.endsAtOnce);
        // The approve error ends the session either way (the dialog's OK does, with a sheet); the web
        // fallback's error is a report while the web page takes over.
        const bool webWithSheet = c.sheet && std::string(c.label).starts_with("web");
        EXPECT_EQ(local.errors[0]->endsSession(), !webWithSheet);
        EXPECT_EQ(local.cancels, 0);
    }
}

TEST_F(SDKTest, AListThatStopsEndsTheSessionThroughTheErrorList)
{
    // No window to present over, say: the startup list stops at "Initialize UI" and nothing else would
    // ever end the session but the 900-second timer.
    SDK::set(makeConfig(host));
    session->held = {"Initialize UI"};
    SDK::startup();
    session->ran.clear();
    session->release("Initialize UI", makeError("no window to present over"));
    test::pumpEvents();

    ASSERT_EQ(host.errors.size(), 1u);
    EXPECT_TRUE(host.errors[0]->endsSession());
    EXPECT_EQ(session->ran, (std::vector<std::string>{"Received Error", "Shutdown Firebase", "Dismiss UI", "Reset environment"}));
    EXPECT_FALSE(SDK::shared().isSessionRunning());
    EXPECT_FALSE(SDK::shared().hasArmedTimer());
    EXPECT_EQ(host.outcomes(), 1);
}

TEST_F(SDKTest, AListOfAnEndedSessionDoesNotRunIntoTheNext)
{
    // The first session's error list waits on a step when the host configures and starts the next one.
    SDK::set(makeConfig(host));
    SDK::startup();
    session->held = {"Shutdown Firebase"};
    SDK::error();
    ASSERT_EQ(host.errors.size(), 1u);

    Host next;
    SDK::set(makeConfig(next));
    SDK::startup();
    session->ran.clear();
    // The old step completes late: the rest of the old list (its dismissal, its reset of the state and
    // the shutdown event) must not end the new session.
    session->release("Shutdown Firebase");
    test::pumpEvents();

    EXPECT_TRUE(session->ran.empty()) << session->ran.front();
    EXPECT_EQ(next.outcomes(), 0);
    EXPECT_TRUE(SDK::shared().isSessionRunning());
    EXPECT_TRUE(SDK::shared().hasArmedTimer());
    EXPECT_EQ(host.outcomes(), 1);
}

TEST_F(SDKTest, CallbacksAreReadWhenTheEventArrives)
{
    auto config = makeConfig(host);
    SDK::set(config);
    int replaced = 0;
    config->setOnError([&](const std::shared_ptr<const ErrorInfo>&) { ++replaced; });
    Events::fire(EventTypeData::onError{makeError("x")});
    EXPECT_EQ(replaced, 1);
    EXPECT_TRUE(host.errors.empty());

    // Without a configuration nobody hears anything.
    session->setConfig(nullptr);
    Events::fire(EventTypeData::onError{makeError("y")});
    EXPECT_EQ(replaced, 1);
}

TEST_F(SDKTest, CancelTellsTheHostFirstThenTheWebPage)
{
    auto link = std::make_shared<test::FakeRealtimeLink>();
    std::vector<std::string> order;
    auto config = makeExtended(host, firstPartyID, link, std::nullopt);
    config->setOnCancel([&] {
        order.push_back("host");
        EXPECT_TRUE(link->cancels.empty());
    });
    CheckoutEntry::set(config);
    session->held = {"Authenticate", "Dismiss UI"};
    Checkout::start();
    SDK::invalidatePaysheetSession();
    EXPECT_EQ(order, std::vector<std::string>{"host"});
    ASSERT_EQ(link->cancels.size(), 1u);
    EXPECT_EQ(link->cancels[0].expressCheckoutToken, "EC-9");
}

TEST_F(SDKTest, EndOfSessionResetsTheEngineAfterTheDeliveryAndClearsTheRealtimeLink)
{
    auto link = std::make_shared<test::FakeRealtimeLink>();
    CheckoutEntry::set(makeExtended(host, firstPartyID, link, std::nullopt));
    SDK::setSessionToken("rt-session-token");
    // Another shutdown listener registered after the engine's still sees the configuration.
    std::shared_ptr<const CheckoutConfig> seen;
    Events::listen(EventType::sdkShutdown, "late listener", EventPlayback::none,
                   [&](const EventTypeData&, const ErrorPtr&) { seen = session->config(); });
    session->held = {"Authenticate"};
    Checkout::start();
    SDK::shutdown(false, nullptr);
    EXPECT_NE(seen, nullptr);
    EXPECT_FALSE(Events::listenerIds(EventType::onCancel).empty()); // the reset waits for the delivery
    test::pumpEvents();
    EXPECT_TRUE(Events::listenerIds(EventType::onCancel).empty());
    EXPECT_FALSE(SDK::shared().realtimeClosures().onCancelRTDBMessageClosure);
    EXPECT_EQ(SDK::sessionToken(), "");
    EXPECT_FALSE(SDK::shared().isSessionRunning());
}

TEST_F(SDKTest, TheDeferredResetNeverWipesANewerConfiguration)
{
    startOnTheSheet(host);
    SDK::shutdown(false, nullptr);
    // The host configures the next checkout before the main queue turns.
    Host next;
    auto config = makeConfig(next);
    CheckoutEntry::set(config);
    test::pumpEvents();
    EXPECT_EQ(session->config(), config);
    Events::fire(EventTypeData::onError{makeError("next session's failure")});
    EXPECT_EQ(next.errors.size(), 1u);
}

TEST_F(SDKTest, TheMerchantPageOpensOnlyWhenHttps)
{
    struct Case {
        const char* pageUrl;
        std::optional<QUrl> opened;
    };
    const Case cases[] = {
        {"https%3A%2F%2Fshop.example%2Fdone%3Fa%3D1", QUrl("https://shop.example/done?a=1")},
        {"http://127.0.0.1:8080/done", QUrl("http://127.0.0.1:8080/done")},
        {"http://shop.example/done", std::nullopt},
        {"javascript:alert(1)", std::nullopt},
        {"file:///etc/passwd", std::nullopt},
        {"shop://return", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pageUrl);
        const auto before = opener.opened().size();
        Host local;
        CheckoutEntry::set(makeExtended(local, firstPartyID, nullptr, std::string(c.pageUrl)));
        Events::fire(EventTypeData::sdkShutdown{});
        test::pumpEvents();
        if (c.opened) {
            ASSERT_EQ(opener.opened().size(), before + 1);
            EXPECT_EQ(opener.opened().back(), *c.opened);
        } else {
            EXPECT_EQ(opener.opened().size(), before);
        }
        // The engine reset does not wait for the page to open.
        EXPECT_TRUE(Events::listenerIds(EventType::onError).empty());
    }
}

TEST_F(SDKTest, PropsSetTheTokensAndThePayMode)
{
    SDK::set(makeConfig(host));
    EXPECT_EQ(SDK::payMode(), PayMode::continue_);
    EXPECT_EQ(SDK::defaultButtonState(), ButtonStateKey::continue_);
    session->m_payMode = 1;
    EXPECT_EQ(SDK::payMode(), PayMode::payNow);
    SDK::setProps(MessageData{.orderID = "EC-PROPS", .facilitatorAccessToken = "fac", .commit = false});
    EXPECT_EQ(session->payToken(), "EC-PROPS");
    EXPECT_EQ(session->m_lsat, "fac");
    EXPECT_EQ(SDK::payMode(), PayMode::continue_); // the props decide when present
    SDK::setProps(MessageData{.orderID = "EC-2", .commit = true});
    EXPECT_EQ(SDK::defaultButtonState(), ButtonStateKey::payNow);
    SDK::setProps(std::nullopt);
    EXPECT_EQ(session->payToken(), "EC-2");
    EXPECT_EQ(SDK::payMode(), PayMode::payNow);
}

TEST(SDKIdentityTest, MachineModelAndUserAgent)
{
    struct Case {
        std::optional<std::string> machine;
        const char* model;
    };
    for (const Case& c : {Case{"iPhone12,1", "iphone12_1"}, Case{"x86_64", "x86_64"}, Case{"Mac Book", "mac_book"},
                         Case{std::nullopt, "unknown_iphone"}})
        EXPECT_EQ(SDK::machineModel(c.machine), c.model);

    const platform::DeviceInfo phone{"iOS", "13.3", std::string("iPhone12,1")};
    EXPECT_EQ(SDK::userAgentFrom(phone, "Shop", "com.example.shop"), "MolvanCheckout/iphone12_1 iOS 13.3/Shop/com.example.shop");
    EXPECT_EQ(SDK::userAgentFrom(phone, std::nullopt, std::nullopt),
              "MolvanCheckout/iphone12_1 iOS 13.3/UndeterminediOSApp/UndeterminediOSPackage");
    // Built once from the running device, then kept.
    const std::string first = SDK::shared().userAgent();
    EXPECT_TRUE(first.starts_with("MolvanCheckout/" + SDK::shared().phoneModel() + " "));
    EXPECT_EQ(SDK::shared().userAgent(), first);
    ASSERT_TRUE(SDK::shared().cachePath());
    EXPECT_TRUE(SDK::shared().cachePath()->toLocalFile().endsWith("com.molvan.ixo"));
}

} // namespace
} // namespace molvan

namespace molvan {
namespace {

std::vector<std::string> opNames(const NetworkOperationTable& table, NetworkActionType type)
{
    std::vector<std::string> out;
    if (auto it = table.find(type); it != table.end())
        for (const auto& op : it->second)
            out.push_back(op.name);
    return out;
}

TEST_F(SDKTest, TheOperationTableHoldsTheDefaultsThenTheConfigurationsOwn)
{
    SDK::set(makeConfig(host));
    auto table = SDK::shared().networkOperations();
    EXPECT_EQ(table.size(), 4u);
    EXPECT_EQ(opNames(table, NetworkActionType::Inbound), std::vector<std::string>{"GraphQL Payload"});
    EXPECT_EQ(opNames(table, NetworkActionType::Outbound), std::vector<std::string>{"GraphQL Finish Transaction"});
    EXPECT_TRUE(opNames(table, NetworkActionType::InboundOutbound).empty());
    EXPECT_TRUE(opNames(table, NetworkActionType::ActionBlock).empty());

    auto extended = makeExtended(host, firstPartyID, nullptr, std::nullopt);
    auto noop = [](NetworkInputPtr, NetworkOperation::Completion) {};
    extended->setNetworkOperations({
        NetworkOperation("Send receipt", NetworkActionType::Outbound, std::nullopt, NetworkSynchronicity::asynchronous, noop),
        NetworkOperation("Lookup", NetworkActionType::ActionBlock, std::nullopt, NetworkSynchronicity::synchronous, noop),
    });
    SDK::set(extended);
    table = SDK::shared().networkOperations();
    EXPECT_EQ(opNames(table, NetworkActionType::Outbound),
              (std::vector<std::string>{"GraphQL Finish Transaction", "Send receipt"}));
    EXPECT_EQ(opNames(table, NetworkActionType::ActionBlock), std::vector<std::string>{"Lookup"});

    // The next configuration starts again from the defaults.
    SDK::set(makeConfig(host));
    EXPECT_EQ(opNames(SDK::shared().networkOperations(), NetworkActionType::Outbound),
              std::vector<std::string>{"GraphQL Finish Transaction"});
}

TEST_F(SDKTest, PerformIORunsTheFirstActionBlockOperationOfThatName)
{
    std::vector<std::string> ran;
    NetworkInputPtr seenInput;
    auto op = [&](const std::string& label) {
        return [&ran, &seenInput, label](NetworkInputPtr input, NetworkOperation::Completion done) {
            ran.push_back(label);
            seenInput = input;
            if (done)
                done(NetworkOperationResult(NetworkStatus::Success, std::nullopt, 7));
        };
    };
    auto extended = makeExtended(host, firstPartyID, nullptr, std::nullopt);
    extended->setNetworkOperations({
        NetworkOperation("inbound", NetworkActionType::Inbound, std::string("lookup"), NetworkSynchronicity::synchronous, op("inbound")),
        NetworkOperation("first", NetworkActionType::ActionBlock, std::string("lookup"), NetworkSynchronicity::synchronous, op("first")),
        NetworkOperation("second", NetworkActionType::ActionBlock, std::string("lookup"), NetworkSynchronicity::synchronous, op("second")),
        NetworkOperation("named", NetworkActionType::ActionBlock, std::nullopt, NetworkSynchronicity::synchronous, op("named")),
    });
    SDK::set(extended);

    auto input = std::make_shared<OrderedNetworkInput<int>>(std::initializer_list<int>{1, 2});
    int completions = 0;
    ASSERT_TRUE(SDK::performIO("lookup", input, dispatch::Queue::main(), [&](const NetworkResult& r) {
        EXPECT_EQ(r.code(), 7);
        ++completions;
    }));
    EXPECT_TRUE(ran.empty()); // scheduled, not run inside the call
    test::pumpEvents();
    EXPECT_EQ(ran, std::vector<std::string>{"first"});
    EXPECT_EQ(seenInput, input);
    EXPECT_EQ(completions, 1);

    // An action-block operation without an action name answers to its name; nothing else matches.
    EXPECT_TRUE(SDK::performIO("named", nullptr, dispatch::Queue::main(), nullptr));
    EXPECT_FALSE(SDK::performIO("inbound", nullptr, dispatch::Queue::main(), nullptr));
    EXPECT_FALSE(SDK::performIO("missing", nullptr, dispatch::Queue::main(), nullptr));
    test::pumpEvents();
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "named"}));
}

} // namespace
} // namespace molvan

namespace molvan {
namespace {

TEST_F(SDKTest, TheExperienceChoosesOnlyTheStartPageEvent)
{
    struct Case {
        Experience experience;
        const char* from;
    };
    for (const Case c : {Case{Experience::native, "checkoutMerchant"}, Case{Experience::webToApp, "trelisjsMerchant"},
                         Case{Experience::hostedWebView, "trelisjsMerchant"}}) {
        SCOPED_TRACE(c.from);
        Host local;
        CheckoutEntry::set(makeConfig(local));
        tracking.clear();
        session->ran.clear();
        Checkout::start(c.experience);
        ASSERT_EQ(tracking.pageEvents().size(), 1u);
        EXPECT_EQ(tracking.pageEvents()[0].from, c.from);
        EXPECT_EQ(tracking.pageEvents()[0].to, "zeverovuSDK");
        EXPECT_EQ(session->ran.size(), 10u); // the same startup list every time
        SDK::reset();
        test::pumpEvents();
    }
}

} // namespace
} // namespace molvan
