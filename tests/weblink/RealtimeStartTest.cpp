// The realtime start of a checkout from the web button, as the startup step runs it, over the real link
// and the sandbox's realtime database, with the 10-second wait in virtual time.
#include "config/CheckoutConfig.h"
#include "config/MessageData.h"
#include "lifecycle/LifecycleRequests.h"
#include "lifecycle/State.h"
#include "lifecycle/steps/startup/InitializeFirebaseStep.h"
#include "support/BusSpy.h"
#include "support/Pump.h"
#include "support/RealtimeSandbox.h"
#include "support/RealtimeSandboxTest.h"
#include "support/VirtualClock.h"
#include "support/WebFallbackFixture.h"
#include "weblink/firebase/FirebaseConfig.h"

#include <gtest/gtest.h>

using namespace molvan;
using molvan::test::pumpUntil;
using SJson = molvan::test::RealtimeSandbox::Json;

namespace {

struct WebButtonConfig final : virtual CheckoutConfig, ExtendedCheckoutConfig {
    std::string clientID() const override { return "client-id"; }
    std::optional<std::string> payToken() const override { return std::string(); }
    Environment environment() const override { return Environment::sandbox; }
    std::string universalLink() const override { return {}; }
    std::shared_ptr<ui::ViewController> presentingViewController() const override { return nullptr; }
    OnAuthenticate onAuthenticate() const override { return {}; }
    OnLogout onLogout() const override { return {}; }
    bool isSDKFirebaseConfigured() const override { return true; }
    std::optional<std::string> sessionUID() const override { return "u1"; }
    std::optional<std::string> buttonSessionID() const override { return std::nullopt; }
    std::optional<std::string> pageUrl() const override { return "https%3A%2F%2Fshop.example%2Fcart"; }
    std::shared_ptr<BrandedBackgroundCheckoutConfig> brandedBackgroundCheckoutConfig() const override { return nullptr; }
    ConfigureView configureView() const override { return {}; }
    PresentationMode presentationMode() const override { return PresentationMode::modal; }
};

// Answers the session-token query with the sandbox's token for the session.
struct TokenRequests final : LifecycleRequests {
    void updateClientConfig(Environment, const std::string&, const std::string&, std::function<void(Result<void>, DebugId)>) override {}
    void checkEligibility(Environment, const EligibilityQuery&, std::function<void(Result<Eligibility>, DebugId)>) override {}
    void upgradeLowScopeAccessToken(Environment, const std::string&, const std::string&, const std::string&, const std::string&,
                                    std::function<void(Result<bool>, DebugId)>) override {}
    void fetchRealtimeSessionToken(Environment, const std::string& sessionID, const std::string&, const std::string&,
                                   std::function<void(Result<std::string>, DebugId)> done) override
    {
        done(test::RealtimeSandbox::customToken(sessionID), std::nullopt);
    }
    void fetch(const QUrl&, std::function<void(Result<QByteArray>)>) override {}
};

class RealtimeStartTest : public test::RealtimeSandboxTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(RealtimeSandboxTest::SetUp());
        clock.emplace();
        database = rtdb::RealtimeDatabase::create(sandbox.app());
        link = FirebaseConfig::create(database, "u1");
        link->setPropsSink([this](const MessageData& p) { props.push_back(p); });
        engine = std::make_shared<test::RecordingEngine>();
        engine->linkClosures = EngineServices::RealtimeClosures{
            .authenticateWebSocketWithAccessToken = link->webSocketAuthentication(),
            .setPropsRTDBMessageClosure = link->observeForSetPropsMessageClosure(),
            .stopObservingSetPropsRTDBMessageClosure = link->stopObservingForSetPropsMessageClosure(),
            .onApproveRTDBMessageClosure = link->onApproveRTDBMessageClosure(),
            .onErrorRTDBMessageClosure = link->onErrorRTDBMessageClosure(),
        };
        EngineServices::install(engine);
        LifecycleRequests::install(std::make_shared<TokenRequests>());
        State::shared()->reset();
        State::shared()->setConfig(std::make_shared<WebButtonConfig>());
    }
    void TearDown() override
    {
        EngineServices::install(nullptr);
        LifecycleRequests::install(nullptr);
        State::shared()->reset();
        link.reset();
        database.reset();
    }

    // Runs the step; counts its completions.
    void runStep()
    {
        step.function()(State::shared(), [this](ErrorPtr error) {
            EXPECT_EQ(error, nullptr);
            ++completions;
        });
    }

    std::optional<test::VirtualClock> clock;
    std::shared_ptr<rtdb::RealtimeDatabase> database;
    std::shared_ptr<FirebaseConfig> link;
    std::shared_ptr<test::RecordingEngine> engine;
    InitializeFirebaseStep step;
    std::vector<MessageData> props;
    int completions = 0;
};

SJson propsText(const std::string& id)
{
    return SJson(SJson{{"id", id}, {"message_data", {{"orderID", "EC-1"}, {"facilitatorAccessToken", "fat"}}}}.dump());
}

} // namespace

TEST_F(RealtimeStartTest, PropsWithinTenSecondsLetTheStartupGoOn)
{
    test::BusSpy spy{EventType::firebaseSetProps, EventType::openWeb};
    runStep();
    ASSERT_TRUE(pumpUntil([&] { return sandbox.openStreams() == 1; }));
    clock->advance(platform::seconds(9));
    sandbox.put("users/u1/messages/p1", propsText("p1"));
    ASSERT_TRUE(pumpUntil([&] { return completions == 1; }));
    ASSERT_EQ(props.size(), 1u);
    EXPECT_EQ(props[0].orderID, "EC-1");
    clock->advance(platform::seconds(30));
    test::pumpEvents(10);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(engine->shutdowns.empty());
    EXPECT_EQ(spy.kinds(), (std::vector{EventType::firebaseSetProps}));
    EXPECT_TRUE(pumpUntil([&] { return sandbox.openStreams() == 0; }));
}

TEST_F(RealtimeStartTest, NoPropsForTenSecondsEndsTheSessionAndStopsTheWatch)
{
    test::BusSpy spy{EventType::openWeb};
    runStep();
    ASSERT_TRUE(pumpUntil([&] { return sandbox.openStreams() == 1; }));
    clock->advance(platform::seconds(9.9));
    EXPECT_EQ(completions, 0);
    EXPECT_TRUE(engine->shutdowns.empty());
    clock->advance(platform::seconds(0.2));
    // The startup list ends at this step; the shutdown list takes over.
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(engine->shutdowns, (std::vector<bool>{false}));
    EXPECT_EQ(spy.kinds(), (std::vector{EventType::openWeb}));
    ASSERT_TRUE(pumpUntil([&] { return sandbox.openStreams() == 0; }));

    // Props that come late change nothing, and no reply went out (no props envelope was ever read).
    sandbox.put("users/u1/messages/p1", propsText("p1"));
    test::pumpEvents(30);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(engine->shutdowns.size(), 1u);
    EXPECT_TRUE(props.empty());
    EXPECT_TRUE(sandbox.requests("RTDB_PUT").empty());
}
