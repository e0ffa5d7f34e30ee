#include "FakeNetworkEngine.h"
#include "support/BusSpy.h"
#include "support/LogCapture.h"

#include "network/DefaultNetworkOperations.h"

#include <gtest/gtest.h>

using namespace molvan;
using namespace molvan::test;

namespace {

struct Reported {
    int calls = 0;
    std::optional<NetworkOperationResult> result;
};

NetworkOperation::Completion into(Reported& r)
{
    return [&r](const NetworkResult& result) {
        ++r.calls;
        r.result = NetworkOperationResult(result.status(), result.data(), result.code());
    };
}

const NetworkOperationResult kInvalid(NetworkStatus::Failure, std::string("IDs not valid"), -1);

} // namespace

TEST(DefaultNetworkOperations, TheThreeOperations)
{
    const auto payload = DefaultNetworkOperations::graphQLPayloadOperation();
    const auto finish = DefaultNetworkOperations::finishTransactionOperation();
    const auto conversion = DefaultNetworkOperations::setConversionOperation();
    EXPECT_EQ(payload.name, "GraphQL Payload");
    EXPECT_EQ(payload.type, NetworkActionType::Inbound);
    EXPECT_EQ(finish.name, "GraphQL Finish Transaction");
    EXPECT_EQ(finish.type, NetworkActionType::Outbound);
    EXPECT_EQ(conversion.name, finish.name);
    EXPECT_EQ(conversion.type, NetworkActionType::Outbound);
    for (const auto* op : {&payload, &finish, &conversion}) {
        EXPECT_EQ(op->synchronicity, NetworkSynchronicity::synchronous);
        EXPECT_FALSE(op->actionName);
    }
}

TEST(DefaultNetworkOperations, InvalidIdentifiersSendNothing)
{
    EngineGuard guard;
    struct Case {
        std::string name;
        std::function<void(NetworkEngine::Session&)> spoil;
    };
    const std::vector<Case> cases {
        {"no configuration", [](auto& s) { s.hasConfig = false; }},
        {"empty client ID", [](auto& s) { s.clientID.clear(); }},
        {"empty pay token", [](auto& s) { s.payToken.clear(); }},
        {"empty access token", [](auto& s) { s.authToken.clear(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto engine = FakeNetworkEngine::install();
        c.spoil(engine->sessionValues);
        engine->sessionValues.conversionType = "MOLVAN";
        LogCapture logs;
        for (const auto& op : {DefaultNetworkOperations::graphQLPayloadOperation(),
                 DefaultNetworkOperations::finishTransactionOperation(), DefaultNetworkOperations::setConversionOperation()}) {
            Reported r;
            op.operation(nullptr, into(r));
            EXPECT_EQ(r.calls, 1);
            EXPECT_EQ(r.result, kInvalid);
        }
        EXPECT_TRUE(engine->requests.empty());
        EXPECT_TRUE(logs.entries().empty());
    }

    // With no engine at all the operations behave the same.
    NetworkEngine::install(nullptr);
    Reported r;
    DefaultNetworkOperations::graphQLPayloadOperation().operation(nullptr, into(r));
    EXPECT_EQ(r.result, kInvalid);
}

TEST(DefaultNetworkOperations, PayloadSendsTheTokensAndReportsTheOutcome)
{
    EngineGuard guard;
    auto engine = FakeNetworkEngine::install();
    BusSpy spy({EventType::onError});
    LogCapture logs;
    Reported ok, failed;
    const auto op = DefaultNetworkOperations::graphQLPayloadOperation();
    op.operation(nullptr, into(ok));
    op.operation(nullptr, into(failed));
    ASSERT_EQ(engine->requests.size(), 2u);
    EXPECT_EQ(engine->requests[0].values, (std::vector<std::optional<std::string>> {"access-1", "EC-1"}));
    EXPECT_EQ(ok.calls, 0); // nothing until the engine answers

    engine->requests[0].outcome(nullptr);
    EXPECT_EQ(ok.result, NetworkOperationResult(NetworkStatus::Success, std::nullopt, -1));
    EXPECT_TRUE(logs.contains("Received GraphQL payload (see trace logs for contents)"));

    engine->requests[1].outcome(makeError("offline"));
    EXPECT_EQ(failed.result, NetworkOperationResult(NetworkStatus::Failure, std::nullopt, -1));
    EXPECT_TRUE(logs.contains("Failed to receive GraphQL payload"));
    // The engine has told the host already: the operation adds no second onError.
    EXPECT_EQ(spy.count(EventType::onError), 0u);
}

TEST(DefaultNetworkOperations, FinishSendsTheSelectionsItHas)
{
    EngineGuard guard;
    struct Case {
        std::string name;
        std::function<void(NetworkEngine::Session&)> change;
        std::optional<std::vector<std::optional<std::string>>> sent; // absent: "IDs not valid"
    };
    const std::vector<Case> cases {
        {"plan only", [](auto&) {}, std::vector<std::optional<std::string>> {"access-1", "EC-1", "PLAN-1", std::nullopt, std::nullopt}},
        {"plan, address and option",
            [](auto& s) {
                s.selectedAddressId = "ADDR-1";
                s.preferredFundingOptionId = "FO-1";
            },
            std::vector<std::optional<std::string>> {"access-1", "EC-1", "PLAN-1", "ADDR-1", "FO-1"}},
        {"no plan", [](auto& s) { s.hasSelectedPlan = false; }, std::nullopt},
        {"a plan without id", [](auto& s) { s.selectedPlanId.reset(); }, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto engine = FakeNetworkEngine::install();
        c.change(engine->sessionValues);
        Reported r;
        DefaultNetworkOperations::finishTransactionOperation().operation(nullptr, into(r));
        if (!c.sent) {
            EXPECT_EQ(r.result, kInvalid);
            EXPECT_TRUE(engine->requests.empty());
            continue;
        }
        ASSERT_EQ(engine->requests.size(), 1u);
        EXPECT_EQ(engine->requests[0].what, "finish");
        EXPECT_EQ(engine->requests[0].values, *c.sent);
        engine->requests[0].outcome(makeError("declined"));
        EXPECT_EQ(r.result, NetworkOperationResult(NetworkStatus::Failure, std::nullopt, -1));
    }
}

TEST(DefaultNetworkOperations, ConversionSendsTheChoiceOrNothing)
{
    EngineGuard guard;
    for (const char* choice : {"MOLVAN", "VENDOR"}) {
        auto engine = FakeNetworkEngine::install();
        engine->sessionValues.conversionType = choice;
        Reported r;
        DefaultNetworkOperations::setConversionOperation().operation(nullptr, into(r));
        ASSERT_EQ(engine->requests.size(), 1u);
        EXPECT_EQ(engine->requests[0].values[2], choice);
        engine->requests[0].outcome(nullptr);
        EXPECT_EQ(r.result, NetworkOperationResult(NetworkStatus::Success, std::nullopt, -1));
    }
    auto engine = FakeNetworkEngine::install();
    Reported r;
    DefaultNetworkOperations::setConversionOperation().operation(nullptr, into(r));
    EXPECT_EQ(r.result, kInvalid);
    EXPECT_TRUE(engine->requests.empty());
}

TEST(DefaultNetworkOperations, WithoutACompletionTheWorkStillRuns)
{
    EngineGuard guard;
    auto engine = FakeNetworkEngine::install();
    LogCapture logs;
    DefaultNetworkOperations::finishTransactionOperation().operation(nullptr, nullptr);
    ASSERT_EQ(engine->requests.size(), 1u);
    engine->requests[0].outcome(makeError("declined"));
    EXPECT_TRUE(logs.contains("declined"));
}
