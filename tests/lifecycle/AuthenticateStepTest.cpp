#include "lifecycle/steps/startup/AuthenticateStep.h"

#include "BusRecorder.h"
#include "LifecycleFixture.h"

#include <thread>

using namespace molvan;
using namespace molvan::test;

namespace {

class AuthenticateStepTest : public LifecycleFixture {
protected:
    // The host's answer handler, kept for the test to call.
    CheckoutConfig::AuthenticateAnswer answer;
    std::shared_ptr<FakeConfig> config;

    void SetUp() override
    {
        LifecycleFixture::SetUp();
        config = usePlainConfig();
        config->onAuthenticateValue = [this](CheckoutConfig::AuthenticateAnswer a) { answer = std::move(a); };
    }
};

} // namespace

TEST_F(AuthenticateStepTest, WithoutOnAuthenticateTheListGoesOnWithoutAToken)
{
    config->onAuthenticateValue = nullptr;
    auto outcome = runStep<AuthenticateStep>();
    EXPECT_TRUE(outcome->completed);
    EXPECT_EQ(outcome->error, nullptr);
    EXPECT_EQ(state->authToken(), "");
    const auto reports = tracking->withMethod("config");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].message, "Authentication failed: onAuthenticate is not set in SDK configuration.");
    EXPECT_TRUE(reports[0].notifyHost);
    EXPECT_TRUE(tracking->named("inapp_xo_auth_attempted").empty());
}

TEST_F(AuthenticateStepTest, HostAnswersDecideTokenErrorAndCancellation)
{
    struct Case {
        const char* name;
        std::optional<std::string> token;
        bool withError;
        bool continues;
        const char* outcome;
    };
    const Case cases[] = {
        {"token", "A21AAtoken-value", false, true, "success"},
        {"one character", "x", false, true, "success"},
        {"token and error", "A21AAtoken-value", true, true, "success"},
        {"empty text", "", false, false, "failure"},
        {"absent", std::nullopt, false, false, "failure"},
        {"error only", std::nullopt, true, false, "failure"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tracking->clear();
        engine->invalidateCount = 0;
        std::vector<std::string> order;
        BusRecorder errors(EventType::onError);
        engine->onInvalidate = [&] { order.push_back("cancel:" + std::to_string(errors.received.size())); };

        auto outcome = runStep<AuthenticateStep>();
        EXPECT_FALSE(outcome->completed); // waits for the host
        ASSERT_TRUE(answer);
        ASSERT_EQ(tracking->named("inapp_xo_auth_attempted").size(), 1u);
        const ErrorPtr hostError = c.withError ? makeError("host says no") : nullptr;
        answer(c.token, hostError);

        EXPECT_EQ(state->authToken(), c.token.value_or(""));
        const auto response = tracking->named("inapp_xo_auth_response");
        ASSERT_EQ(response.size(), 1u);
        EXPECT_EQ(response[0].outcome, c.outcome);
        EXPECT_EQ(errors.received.size(), c.withError ? 1u : 0u);
        EXPECT_EQ(outcome->completed, c.continues);
        EXPECT_EQ(engine->invalidateCount, c.continues ? 0 : 1);
        // onError reaches the host before the cancellation begins.
        if (!c.continues && c.withError) {
            EXPECT_EQ(order, (std::vector<std::string>{"cancel:1"}));
        }
    }
}

TEST_F(AuthenticateStepTest, ASecondAnswerIsIgnored)
{
    auto outcome = runStep<AuthenticateStep>();
    answer(std::string("A21AAfirst-token"), nullptr);
    answer(std::string(""), makeError("late"));
    EXPECT_TRUE(outcome->completed);
    EXPECT_EQ(state->authToken(), "A21AAfirst-token");
    EXPECT_EQ(engine->invalidateCount, 0);
    EXPECT_EQ(tracking->named("inapp_xo_auth_response").size(), 1u);
}

TEST_F(AuthenticateStepTest, AnAnswerFromAnotherThreadIsHandledOnTheMainThread)
{
    std::thread::id completedOn;
    auto step = std::make_shared<AuthenticateStep>();
    bool done = false;
    step->function()(state, [&](ErrorPtr) {
        completedOn = std::this_thread::get_id();
        done = true;
    });
    BusRecorder errors(EventType::onError);
    std::thread host([&] { answer(std::string("A21AAtoken-value"), makeError("warning")); });
    host.join();
    ASSERT_TRUE(pumpUntil([&] { return done; }));
    EXPECT_EQ(completedOn, std::this_thread::get_id());
    ASSERT_EQ(errors.threads.size(), 1u);
    EXPECT_EQ(errors.threads[0], std::this_thread::get_id());
}

TEST_F(AuthenticateStepTest, AnAnswerAfterTheSessionEndedIsDropped)
{
    auto outcome = runStep<AuthenticateStep>();
    state->reset();
    answer(std::string("A21AAlate-token"), nullptr);
    EXPECT_FALSE(outcome->completed);
    EXPECT_EQ(state->authToken(), "");
}

TEST_F(AuthenticateStepTest, TheTokenNeverReachesALogLine)
{
    Log::setDebuggingEnabled(true);
    const std::string token = "A21AAsecret-access-token-0123456789";
    auto outcome = runStep<AuthenticateStep>();
    answer(token, nullptr);
    Log::restoreDefaults();
    ASSERT_TRUE(outcome->completed);
    EXPECT_TRUE(logs.contains("Auth token is: "));
    EXPECT_EQ(logs.all().find(token), std::string::npos);
}
