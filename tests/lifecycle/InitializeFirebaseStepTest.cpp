#include "lifecycle/steps/startup/InitializeFirebaseStep.h"

#include "BusRecorder.h"
#include "LifecycleFixture.h"
#include "support/Pump.h"
#include "support/VirtualClock.h"

using namespace molvan;
using namespace molvan::test;

namespace {

class InitializeFirebaseStepTest : public LifecycleFixture {
protected:
    std::vector<std::string> authenticated;
    std::function<void(ErrorPtr)> propsCallback;
    int stopCount = 0;
    std::vector<OnError> errorMessages;
    std::shared_ptr<FakeExtendedConfig> config;

    void SetUp() override
    {
        LifecycleFixture::SetUp();
        config = useExtendedConfig();
        config->pageUrlValue = "https%3A%2F%2Fshop.example%2Fcart%3Fitem%3D1";
        auto& c = engine->closures;
        c.authenticateWebSocketWithAccessToken = [this](const std::string& t) { authenticated.push_back(t); };
        c.setPropsRTDBMessageClosure = [this](std::function<void(ErrorPtr)> done) { propsCallback = std::move(done); };
        c.stopObservingSetPropsRTDBMessageClosure = [this] { ++stopCount; };
        c.onErrorRTDBMessageClosure = [this](const OnError& e) { errorMessages.push_back(e); };
    }

    // Runs the step up to the wait for the props.
    std::shared_ptr<StepOutcome> startWaiting()
    {
        auto outcome = runStep<InitializeFirebaseStep>();
        EXPECT_EQ(requests->sessionTokens.size(), 1u);
        requests->sessionTokens.at(0).done(std::string("rtdb-session-token"), std::nullopt);
        EXPECT_TRUE(propsCallback);
        return outcome;
    }
};

const Result<bool>* setPropsResult(const BusRecorder& r, std::size_t i)
{
    const auto* e = r.at<EventTypeData::firebaseSetProps>(i);
    return e ? &e->result : nullptr;
}

} // namespace

TEST_F(InitializeFirebaseStepTest, WithoutARealtimePartItOnlyAnnouncesThatPropsWillNotCome)
{
    for (bool extended : {false, true}) {
        BusRecorder props(EventType::firebaseSetProps);
        if (extended)
            useExtendedConfig()->firebaseConfigured = false;
        else
            usePlainConfig();
        EXPECT_TRUE(runStep<InitializeFirebaseStep>()->completed);
        ASSERT_EQ(props.received.size(), 1u);
        ASSERT_TRUE(setPropsResult(props, 0)->has_value());
        EXPECT_FALSE(**setPropsResult(props, 0));
    }
    EXPECT_TRUE(requests->sessionTokens.empty());
}

TEST_F(InitializeFirebaseStepTest, WithoutSessionOrLinkItGoesOnQuietly)
{
    BusRecorder props(EventType::firebaseSetProps);
    config->sessionUIDValue = std::nullopt;
    EXPECT_TRUE(runStep<InitializeFirebaseStep>()->completed);
    config->sessionUIDValue = "session-uid";
    engine->closures.setPropsRTDBMessageClosure = nullptr;
    EXPECT_TRUE(runStep<InitializeFirebaseStep>()->completed);
    EXPECT_TRUE(props.received.empty());
    EXPECT_TRUE(requests->sessionTokens.empty());
}

// The checkout cannot go on without the web button's session: a start-up without its props would send
// requests for no order. The host hears why, once, and the session shuts down.
TEST_F(InitializeFirebaseStepTest, AFailedTokenRequestAnnouncesTheFailureAndEndsTheSessionWithAnError)
{
    BusRecorder props(EventType::firebaseSetProps);
    BusRecorder errors(EventType::onError);
    state->setAuthToken("");
    auto outcome = runStep<InitializeFirebaseStep>();
    ASSERT_EQ(requests->sessionTokens.size(), 1u);
    EXPECT_EQ(requests->sessionTokens[0].sessionID, "session-uid");
    EXPECT_EQ(requests->sessionTokens[0].clientID, "");
    requests->sessionTokens[0].done(std::unexpected(makeError("offline")), std::nullopt);
    EXPECT_FALSE(outcome->completed);
    ASSERT_EQ(props.received.size(), 1u);
    EXPECT_FALSE(setPropsResult(props, 0)->has_value());
    EXPECT_EQ(tracking->named("inapp_xo_fb_props_aquired").at(0).outcome, "failure");
    EXPECT_EQ(engine->shutdowns, (std::vector<bool>{false}));
    ASSERT_EQ(errors.received.size(), 1u);
    const auto* error = errors.at<EventTypeData::onError>(0);
    EXPECT_EQ(error->consequence, EventTypeData::ErrorConsequence::endsSession);
    EXPECT_EQ(error->error->localizedDescription(), "The web button's session could not be opened: offline");
}

// A UID that can name no message path (an empty one too) is refused before anything is sent, and the
// session ends as for any session that cannot be read: one error, the web page's fallback, one shutdown.
TEST_F(InitializeFirebaseStepTest, ASessionUIDThatIsNoDatabaseKeyEndsTheSessionBeforeAnyRequest)
{
    for (const std::string uid : {"", "u1/../u2", "u.1"}) {
        SCOPED_TRACE("\"" + uid + "\"");
        VirtualClock clock;
        BusRecorder errors(EventType::onError);
        BusRecorder web(EventType::openWeb);
        engine->shutdowns.clear();
        config->sessionUIDValue = uid;
        auto outcome = runStep<InitializeFirebaseStep>();
        test::pumpEvents();
        EXPECT_TRUE(requests->sessionTokens.empty());
        EXPECT_FALSE(propsCallback);
        EXPECT_FALSE(outcome->completed);
        ASSERT_EQ(errors.received.size(), 1u);
        const auto* error = errors.at<EventTypeData::onError>(0);
        EXPECT_EQ(error->consequence, EventTypeData::ErrorConsequence::endsSession);
        EXPECT_EQ(error->error->localizedDescription().rfind("The web button's session could not be read: ", 0), 0u)
            << error->error->localizedDescription();
        EXPECT_EQ(web.received.size(), 1u);
        EXPECT_EQ(engine->shutdowns, (std::vector<bool>{false}));
        clock.advance(platform::seconds(20)); // no time-out follows
        test::pumpEvents();
        EXPECT_EQ(errors.received.size(), 1u);
        EXPECT_EQ(engine->shutdowns.size(), 1u);
    }
}

// A link that never answers, and keeps nothing of the callback it was given, still meets the time-out.
TEST_F(InitializeFirebaseStepTest, ALinkThatDropsTheCallbackStillTimesOut)
{
    VirtualClock clock;
    BusRecorder errors(EventType::onError);
    engine->closures.setPropsRTDBMessageClosure = [](std::function<void(ErrorPtr)>) {};
    auto outcome = runStep<InitializeFirebaseStep>();
    ASSERT_EQ(requests->sessionTokens.size(), 1u);
    requests->sessionTokens.at(0).done(std::string("rtdb-session-token"), std::nullopt);
    requests->sessionTokens.clear(); // nothing of the fixture holds the run any more
    clock.advance(platform::seconds(10));
    test::pumpEvents();
    ASSERT_EQ(errors.received.size(), 1u);
    EXPECT_EQ(errors.at<EventTypeData::onError>(0)->error->localizedDescription(),
              "The web button's details did not arrive in time");
    EXPECT_EQ(engine->shutdowns, (std::vector<bool>{false}));
    EXPECT_FALSE(outcome->completed);
}

TEST_F(InitializeFirebaseStepTest, PropsInTimeStopTheClockAndTheListGoesOn)
{
    VirtualClock clock;
    auto outcome = startWaiting();
    EXPECT_EQ(engine->sessionTokens, (std::vector<std::string>{"rtdb-session-token"}));
    EXPECT_EQ(authenticated, (std::vector<std::string>{"rtdb-session-token"}));
    EXPECT_EQ(tracking->named("inapp_xo_fb_props_aquired").at(0).outcome, "success");
    EXPECT_FALSE(outcome->completed);
    clock.advance(platform::seconds(9.9));
    propsCallback(nullptr);
    EXPECT_TRUE(outcome->completed);
    EXPECT_EQ(stopCount, 1);
    clock.advance(platform::seconds(60));
    EXPECT_TRUE(errorMessages.empty());
    EXPECT_TRUE(engine->shutdowns.empty());
    EXPECT_TRUE(tracking->named("inapp_xo_fb_started").empty());
}

TEST_F(InitializeFirebaseStepTest, NoPropsWithinTenSecondsEndsTheStartupListAndShutsDownOnce)
{
    VirtualClock clock;
    BusRecorder web(EventType::openWeb);
    BusRecorder errors(EventType::onError);
    auto outcome = startWaiting();
    clock.advance(platform::seconds(9.9));
    EXPECT_TRUE(errorMessages.empty());
    clock.advance(platform::seconds(0.1));
    ASSERT_EQ(errorMessages.size(), 1u);
    EXPECT_EQ(errorMessages[0].message, "Firebase took too long to send a message");
    const auto timeout = tracking->named("inapp_xo_fb_started");
    ASSERT_EQ(timeout.size(), 1u);
    EXPECT_EQ(timeout[0].outcome, "timeout");
    EXPECT_EQ(timeout[0].message, "Firebase failed to connect when fetching QPB props: 10 second timeout.");
    ASSERT_EQ(web.received.size(), 1u);
    EXPECT_EQ(web.at<EventTypeData::openWeb>(0)->route->url(), QUrl("https://shop.example/cart?item=1"));
    EXPECT_EQ(engine->shutdowns, (std::vector<bool>{false}));
    ASSERT_EQ(errors.received.size(), 1u);
    EXPECT_EQ(errors.at<EventTypeData::onError>(0)->error->localizedDescription(),
              "The web button's details did not arrive in time");
    EXPECT_FALSE(outcome->completed);
    // Props that come late are dropped: no completion, no second shutdown.
    propsCallback(nullptr);
    propsCallback(makeError("late"));
    EXPECT_FALSE(outcome->completed);
    EXPECT_EQ(engine->shutdowns.size(), 1u);
}

TEST_F(InitializeFirebaseStepTest, AFailedPropsMessageTellsTheWebPageAndShutsDown)
{
    VirtualClock clock;
    BusRecorder web(EventType::openWeb);
    BusRecorder props(EventType::firebaseSetProps);
    BusRecorder errors(EventType::onError);
    auto outcome = startWaiting();
    propsCallback(makeError("No snapshot from Firebase message"));
    propsCallback(nullptr); // a second answer counts for nothing
    EXPECT_FALSE(outcome->completed);
    ASSERT_EQ(errorMessages.size(), 1u);
    EXPECT_EQ(errorMessages[0].message, "No snapshot from Firebase message");
    ASSERT_EQ(props.received.size(), 1u);
    EXPECT_FALSE(setPropsResult(props, 0)->has_value());
    EXPECT_EQ(web.received.size(), 1u);
    EXPECT_EQ(engine->shutdowns, (std::vector<bool>{false}));
    // The host hears why, once, readable.
    ASSERT_EQ(errors.received.size(), 1u);
    EXPECT_EQ(errors.at<EventTypeData::onError>(0)->error->localizedDescription(),
              "The web button's session could not be read: No snapshot from Firebase message");
    clock.advance(platform::seconds(20));
    EXPECT_EQ(errorMessages.size(), 1u); // the clock was stopped
}

TEST_F(InitializeFirebaseStepTest, OnlyASafePageAddressIsOpened)
{
    struct Case {
        std::optional<std::string> pageUrl;
        std::optional<QUrl> opened;
    };
    const Case cases[] = {
        {"https://shop.example/p", QUrl("https://shop.example/p")},
        {"https%3A%2F%2Fshop.example%2Fp", QUrl("https://shop.example/p")},
        {"http://127.0.0.1:8080/p", QUrl("http://127.0.0.1:8080/p")},
        {"http://shop.example/p", std::nullopt},
        {"javascript:alert(1)", std::nullopt},
        {"file:///etc/passwd", std::nullopt},
        {"zeverovu://molvanxo", std::nullopt},
        {"https%3A%2F%2Fshop.example%2G", std::nullopt},
        {"https://shop.example/%", std::nullopt},
        {"%FF%FE", std::nullopt},
        {std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pageUrl.value_or("<absent>"));
        EXPECT_EQ(InitializeFirebaseStep::fallbackPage(c.pageUrl), c.opened);
    }
}

TEST_F(InitializeFirebaseStepTest, WithAnUnsafePageTheShutdownStillRunsButNoWebRouteOpens)
{
    VirtualClock clock;
    config->pageUrlValue = "javascript:alert(1)";
    BusRecorder web(EventType::openWeb);
    BusRecorder props(EventType::firebaseSetProps);
    startWaiting();
    propsCallback(makeError("Cannot cast to dictionary"));
    EXPECT_TRUE(web.received.empty());
    EXPECT_TRUE(props.received.empty());
    EXPECT_EQ(engine->shutdowns.size(), 1u);
}

TEST_F(InitializeFirebaseStepTest, TheSessionTokenNeverReachesALogLine)
{
    Log::setDebuggingEnabled(true);
    VirtualClock clock;
    startWaiting();
    propsCallback(nullptr);
    Log::restoreDefaults();
    EXPECT_EQ(logs.all().find("rtdb-session-token"), std::string::npos);
}
