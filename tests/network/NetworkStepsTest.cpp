#include "FakeNetworkEngine.h"
#include "support/BusSpy.h"
#include "support/Pump.h"

#include "lifecycle/NetworkSteps.h"
#include "network/DefaultNetworkOperations.h"
#include "network/NetworkActivityIndicator.h"

#include <gtest/gtest.h>

#include <thread>

using namespace molvan;
using namespace molvan::test;

namespace {

// Everything a step run does, in order.
struct Trace {
    std::vector<std::string> lines;
    std::vector<NetworkOperation::Completion> pending; // completions of synchronous operations still to report
};

NetworkOperation op(Trace& trace, const std::string& name, NetworkActionType type,
    NetworkSynchronicity sync = NetworkSynchronicity::synchronous)
{
    return NetworkOperation(name, type, std::nullopt, sync, [&trace, name](NetworkInputPtr, NetworkOperation::Completion done) {
        trace.lines.push_back(name + (done ? "" : " (no completion)"));
        if (done)
            trace.pending.push_back(std::move(done));
    });
}

void report(Trace& trace, std::size_t index, NetworkStatus status)
{
    trace.pending.at(index)(NetworkOperationResult(status, std::nullopt, -1));
}

class NetworkStepsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        pumpEvents(); // indicator changes an earlier test queued
        engine = FakeNetworkEngine::install();
        NetworkActivityIndicator::setVisible(false);
        NetworkActivityIndicator::setObserver([this](bool visible) { trace.lines.push_back(visible ? "indicator on" : "indicator off"); });
    }
    void TearDown() override
    {
        pumpEvents();
        NetworkActivityIndicator::setObserver(nullptr);
        NetworkEngine::install(nullptr);
    }

    // Runs the step; its completion and the engine's shutdown are traced.
    void run(SequenceProcessor<State>::Callback& step)
    {
        step.function()(nullptr, [this](ErrorPtr error) {
            trace.lines.push_back(error ? "completed with error" : "completed");
        });
    }
    int completions() const { return static_cast<int>(std::count(trace.lines.begin(), trace.lines.end(), "completed")); }

    std::shared_ptr<FakeNetworkEngine> engine;
    Trace trace;
};

} // namespace

TEST_F(NetworkStepsTest, NamesAndTheDefaultTable)
{
    EXPECT_EQ(InboundNetworkStep().id(), "Inbound Network Calls");
    EXPECT_EQ(OutboundNetworkStep().id(), "Outbound Network Calls");

    engine->table[NetworkActionType::Inbound] = {DefaultNetworkOperations::graphQLPayloadOperation()};
    engine->table[NetworkActionType::Outbound] = {DefaultNetworkOperations::finishTransactionOperation()};
    InboundNetworkStep inbound;
    run(inbound);
    ASSERT_EQ(engine->requests.size(), 1u);
    EXPECT_EQ(engine->requests[0].what, "payload");
    EXPECT_EQ(completions(), 0);
    engine->requests[0].outcome(makeError("offline")); // a failed payload still lets the list go on
    EXPECT_EQ(completions(), 1);

    OutboundNetworkStep outbound;
    run(outbound);
    ASSERT_EQ(engine->requests.size(), 2u);
    EXPECT_EQ(engine->requests[1].what, "finish");
    engine->requests[1].outcome(nullptr);
    EXPECT_EQ(completions(), 2);
    EXPECT_EQ(engine->shutdowns, 1);
}

TEST_F(NetworkStepsTest, KindsRunInTheirOrder)
{
    engine->table[NetworkActionType::Inbound] = {op(trace, "in-1", NetworkActionType::Inbound), op(trace, "in-2", NetworkActionType::Inbound)};
    engine->table[NetworkActionType::InboundOutbound] = {op(trace, "both", NetworkActionType::InboundOutbound)};
    engine->table[NetworkActionType::Outbound] = {op(trace, "out", NetworkActionType::Outbound)};
    engine->table[NetworkActionType::ActionBlock] = {op(trace, "action", NetworkActionType::ActionBlock)};

    InboundNetworkStep inbound;
    run(inbound);
    for (std::size_t i = 0; i < 3; ++i)
        report(trace, i, i == 0 ? NetworkStatus::Failure : NetworkStatus::Success);
    pumpEvents();
    // The inbound step queues its indicator changes, so it may complete before they show.
    EXPECT_EQ(trace.lines,
        (std::vector<std::string> {"in-1", "in-2", "both", "completed", "indicator on", "indicator off"}));

    trace = {};
    OutboundNetworkStep outbound;
    run(outbound);
    report(trace, 0, NetworkStatus::Success);
    report(trace, 1, NetworkStatus::Success);
    EXPECT_EQ(trace.lines,
        (std::vector<std::string> {"indicator on", "both", "out", "indicator off", "completed"}));
    EXPECT_EQ(engine->shutdowns, 1); // once, after the last operation
}

TEST_F(NetworkStepsTest, AsynchronousOperationsGetNoCompletionAndAreNotWaitedFor)
{
    engine->table[NetworkActionType::Outbound] = {
        op(trace, "fire and forget", NetworkActionType::Outbound, NetworkSynchronicity::asynchronous)};
    OutboundNetworkStep outbound;
    run(outbound);
    EXPECT_EQ(trace.lines,
        (std::vector<std::string> {"indicator on", "fire and forget (no completion)", "indicator off", "completed"}));
    EXPECT_EQ(engine->shutdowns, 0); // no synchronous success, no shutdown
}

TEST_F(NetworkStepsTest, AnOutboundFailureStopsTheListAndRaisesTheApproveError)
{
    BusSpy spy({EventType::errorApprovingPayment});
    engine->table[NetworkActionType::Outbound] = {op(trace, "approve", NetworkActionType::Outbound), op(trace, "later", NetworkActionType::Outbound)};
    OutboundNetworkStep outbound;
    run(outbound);
    report(trace, 0, NetworkStatus::Failure);
    report(trace, 0, NetworkStatus::Success); // a late second report changes nothing
    pumpEvents();
    EXPECT_EQ(spy.count(EventType::errorApprovingPayment), 1u);
    EXPECT_EQ(std::count(trace.lines.begin(), trace.lines.end(), "later"), 0);
    EXPECT_EQ(completions(), 0);
    EXPECT_EQ(engine->shutdowns, 0);
    EXPECT_FALSE(NetworkActivityIndicator::isVisible()); // not left spinning for the rest of the process
}

TEST_F(NetworkStepsTest, InProgressWaitsForTheNextReport)
{
    engine->table[NetworkActionType::Outbound] = {op(trace, "approve", NetworkActionType::Outbound)};
    OutboundNetworkStep outbound;
    run(outbound);
    report(trace, 0, NetworkStatus::InProgress);
    EXPECT_EQ(completions(), 0);
    EXPECT_EQ(engine->shutdowns, 0);
    report(trace, 0, NetworkStatus::Success);
    EXPECT_EQ(completions(), 1);
    EXPECT_EQ(engine->shutdowns, 1);
    // The step completed (and the indicator went off) before the shutdown started.
    EXPECT_EQ(trace.lines.back(), "completed");
}

TEST_F(NetworkStepsTest, AnInboundOperationThatReportsTwiceContinuesOnce)
{
    engine->table[NetworkActionType::Inbound] = {op(trace, "chatty", NetworkActionType::Inbound)};
    InboundNetworkStep inbound;
    run(inbound);
    report(trace, 0, NetworkStatus::InProgress);
    report(trace, 0, NetworkStatus::Success);
    EXPECT_EQ(completions(), 1);
}

TEST_F(NetworkStepsTest, AnEmptyTableCompletesAtOnce)
{
    InboundNetworkStep inbound;
    run(inbound);
    OutboundNetworkStep outbound;
    run(outbound);
    EXPECT_EQ(completions(), 2);
    EXPECT_EQ(engine->shutdowns, 0);
    pumpEvents();
    EXPECT_FALSE(NetworkActivityIndicator::isVisible());

    NetworkEngine::install(nullptr); // no engine: nothing to run either
    run(inbound);
    EXPECT_EQ(completions(), 3);
}

TEST_F(NetworkStepsTest, AReportFromAnotherThreadFinishesTheStep)
{
    std::thread worker;
    engine->table[NetworkActionType::Outbound] = {NetworkOperation("remote", NetworkActionType::Outbound, std::nullopt,
        NetworkSynchronicity::synchronous, [&worker](NetworkInputPtr, NetworkOperation::Completion done) {
            worker = std::thread([done] { done(NetworkOperationResult(NetworkStatus::Success, std::nullopt, 200)); });
        })};
    NetworkActivityIndicator::setObserver(nullptr); // the trace is main-thread only
    bool completed = false;
    OutboundNetworkStep outbound;
    outbound.function()(nullptr, [&completed](ErrorPtr) { completed = true; });
    EXPECT_TRUE(pumpUntil([&] { return completed; }));
    worker.join();
    EXPECT_EQ(engine->shutdowns, 1);
    EXPECT_FALSE(NetworkActivityIndicator::isVisible());
}
