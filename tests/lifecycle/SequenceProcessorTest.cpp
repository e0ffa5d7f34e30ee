#include "lifecycle/LifecycleErrors.h"
#include "lifecycle/SequenceProcessor.h"

#include "BusRecorder.h"
#include "support/LogCapture.h"
#include "support/Pump.h"
#include "support/TrackingRecorder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

using namespace molvan;

namespace {

struct Ctx {
    std::string label;
};

using Processor = SequenceProcessor<Ctx>;
using Step = Processor::Callback;
using StepPtr = Processor::CallbackPtr;

struct Trace {
    std::vector<std::string> ran;        // step names, in start order
    std::vector<std::string> contexts;   // the context label each step saw ("<none>" when absent)
    std::vector<bool> hadCompletion;
    std::vector<std::thread::id> threads;
};

// A step that records itself and completes synchronously with `error`.
StepPtr step(Trace& trace, std::string name, ErrorPtr error = nullptr, std::shared_ptr<Ctx> own = nullptr)
{
    return std::make_shared<Step>(own, name, [&trace, name, error](std::shared_ptr<Ctx> ctx, Processor::Completion done) {
        trace.ran.push_back(name);
        trace.contexts.push_back(ctx ? ctx->label : "<none>");
        trace.hadCompletion.push_back(static_cast<bool>(done));
        trace.threads.push_back(std::this_thread::get_id());
        if (done)
            done(error);
    });
}

// A step that keeps its completion for the test to call later.
StepPtr held(Trace& trace, std::string name, Processor::Completion& slot)
{
    return std::make_shared<Step>(nullptr, name, [&trace, &slot, name](std::shared_ptr<Ctx> ctx, Processor::Completion done) {
        trace.ran.push_back(name);
        trace.contexts.push_back(ctx ? ctx->label : "<none>");
        trace.hadCompletion.push_back(static_cast<bool>(done));
        trace.threads.push_back(std::this_thread::get_id());
        slot = std::move(done);
    });
}

class SequenceProcessorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Events::resetForConfiguration();
        tracking = test::TrackingRecorder::install();
    }
    void TearDown() override { TrackingService::install(nullptr); }
    std::shared_ptr<test::TrackingRecorder> tracking;
    std::shared_ptr<Ctx> run = std::make_shared<Ctx>(Ctx{"run"});
};

} // namespace

TEST_F(SequenceProcessorTest, EmptyListRunsNothingNotEvenTheFinalCallback)
{
    Trace trace;
    auto list = Processor::create({}, &dispatch::Queue::main());
    list->go(run, step(trace, "final"));
    EXPECT_TRUE(trace.ran.empty());
}

TEST_F(SequenceProcessorTest, MainQueueListFromMainThreadRunsEveryStepInsideGo)
{
    Trace trace;
    auto own = std::make_shared<Ctx>(Ctx{"own"});
    auto list = Processor::create({step(trace, "a"), step(trace, "b", nullptr, own)}, &dispatch::Queue::main());
    list->go(run, step(trace, "final"));

    EXPECT_EQ(trace.ran, (std::vector<std::string>{"a", "b", "final"}));
    // A step with its own context sees it; the others see the run's.
    EXPECT_EQ(trace.contexts, (std::vector<std::string>{"run", "own", "run"}));
    // The final callback is handed no completion.
    EXPECT_EQ(trace.hadCompletion, (std::vector<bool>{true, true, false}));
}

TEST_F(SequenceProcessorTest, LastStepOfAListWithoutFinalCallbackGetsNoCompletionAndItsFailureIsNotReported)
{
    Trace trace;
    test::BusRecorder errors(EventType::onError);
    auto list = Processor::create({step(trace, "a"), step(trace, "b")}, &dispatch::Queue::main());
    list->go(nullptr);
    EXPECT_EQ(trace.hadCompletion, (std::vector<bool>{true, false}));
    EXPECT_EQ(trace.contexts, (std::vector<std::string>{"<none>", "<none>"}));
    EXPECT_TRUE(errors.received.empty());
}

TEST_F(SequenceProcessorTest, FirstErrorIsReportedOnceAndStopsTheList)
{
    test::LogCapture logs;
    test::BusRecorder errors(EventType::onError);
    Trace trace;
    auto failure = SDKNonFatalStepErrors::unexpectedMissingNetworkOp().shared();
    auto list = Processor::create({step(trace, "a"), step(trace, "b", failure), step(trace, "c")},
                                  &dispatch::Queue::main());
    list->go(run, step(trace, "final"));

    EXPECT_EQ(trace.ran, (std::vector<std::string>{"a", "b"}));
    ASSERT_EQ(errors.received.size(), 1u);
    EXPECT_EQ(errors.at<EventTypeData::onError>(0)->error, failure);
    EXPECT_EQ(logs.count("Error: A network operation was expected but found to be missing\n"), 1u);
    const auto bugs = tracking->withMethod("bug");
    ASSERT_EQ(bugs.size(), 1u);
    EXPECT_EQ(bugs[0].error, failure);
    EXPECT_FALSE(bugs[0].message.has_value());
    EXPECT_EQ(bugs[0].where.function(), "makeNext(context:)");
}

TEST_F(SequenceProcessorTest, CompletionOnAnotherThreadContinuesOnALaterTurnOfTheMainQueue)
{
    Trace trace;
    Processor::Completion slot;
    auto list = Processor::create({held(trace, "a", slot), step(trace, "b")}, &dispatch::Queue::main());
    list->go(run, step(trace, "final"));
    ASSERT_TRUE(slot);

    std::atomic<bool> returned{false};
    std::thread worker([&] {
        slot(nullptr);
        returned = true;
    });
    worker.join();
    // The completion call came back before the next step ran.
    EXPECT_TRUE(returned);
    EXPECT_EQ(trace.ran.size(), 1u);

    ASSERT_TRUE(test::pumpUntil([&] { return trace.ran.size() == 3; }));
    EXPECT_EQ(trace.threads[1], std::this_thread::get_id());
    EXPECT_EQ(trace.threads[2], std::this_thread::get_id());
}

TEST_F(SequenceProcessorTest, ErrorOnAnotherThreadStillFiresOnErrorOnTheMainThread)
{
    test::BusRecorder errors(EventType::onError);
    Trace trace;
    Processor::Completion slot;
    auto list = Processor::create({held(trace, "a", slot), step(trace, "b")}, &dispatch::Queue::main());
    list->go(run);
    std::thread worker([&] { slot(SDKGeneralErrors::missingViewController().shared()); });
    worker.join();
    ASSERT_TRUE(test::pumpUntil([&] { return errors.received.size() == 1; }));
    EXPECT_EQ(errors.threads[0], std::this_thread::get_id());
    EXPECT_EQ(trace.ran.size(), 1u);
}

TEST_F(SequenceProcessorTest, ListWithoutQueueContinuesOnTheCompletingThreadInsideTheCall)
{
    Trace trace;
    Processor::Completion slot;
    auto list = Processor::create({held(trace, "a", slot), step(trace, "b")});
    list->go(run, step(trace, "final"));

    std::thread::id workerId;
    std::thread worker([&] {
        workerId = std::this_thread::get_id();
        slot(nullptr);
        // Both remaining steps already ran, inside the completion call.
        EXPECT_EQ(trace.ran.size(), 3u);
    });
    worker.join();
    ASSERT_EQ(trace.threads.size(), 3u);
    EXPECT_EQ(trace.threads[1], workerId);
    EXPECT_EQ(trace.threads[2], workerId);
}

TEST_F(SequenceProcessorTest, ChangingTheStepsDuringARunAffectsOnlyTheNextRun)
{
    Trace trace;
    Processor::Completion slot;
    auto list = Processor::create({held(trace, "a", slot), step(trace, "b")}, &dispatch::Queue::main());
    list->go(run);
    list->setCallbacks({step(trace, "x")});
    slot(nullptr);
    EXPECT_EQ(trace.ran, (std::vector<std::string>{"a", "b"}));
    list->go(run);
    EXPECT_EQ(trace.ran, (std::vector<std::string>{"a", "b", "x"}));
}

TEST_F(SequenceProcessorTest, SecondGoWhileARunIsPendingSharesTheCursor)
{
    Trace trace;
    Processor::Completion first;
    Processor::Completion second;
    bool useSecond = false;
    auto a = std::make_shared<Step>(nullptr, "a", [&](std::shared_ptr<Ctx>, Processor::Completion done) {
        trace.ran.push_back("a");
        (useSecond ? second : first) = std::move(done);
    });
    auto list = Processor::create({a, step(trace, "b"), step(trace, "c")}, &dispatch::Queue::main());
    list->go(run);
    useSecond = true;
    list->go(run);
    EXPECT_EQ(trace.ran, (std::vector<std::string>{"a", "a"}));
    // The first run's completion holds "b"; "b" then takes its follower from the new, shared cursor,
    // which the second go already advanced past "b", so "c" follows.
    first(nullptr);
    EXPECT_EQ(trace.ran, (std::vector<std::string>{"a", "a", "b", "c"}));
}

TEST_F(SequenceProcessorTest, AStoppedRunContinuesNothingAndTheNextRunStartsAfresh)
{
    Trace trace;
    test::BusRecorder errors(EventType::onError);
    Processor::Completion slot;
    Processor::Completion failing;
    auto list = Processor::create({held(trace, "a", slot), step(trace, "b")}, &dispatch::Queue::main());
    list->go(run, step(trace, "final"));
    list->stop();
    slot(nullptr);
    test::pumpEvents();
    EXPECT_EQ(trace.ran, (std::vector<std::string>{"a"}));

    // A failure that comes after the stop is not reported either.
    list->setCallbacks({held(trace, "x", failing), step(trace, "y")});
    list->go(run);
    list->stop();
    failing(SDKNonFatalStepErrors::unexpectedMissingNetworkOp().shared());
    test::pumpEvents();
    EXPECT_TRUE(errors.received.empty());

    list->setCallbacks({step(trace, "c")});
    list->go(run, step(trace, "final"));
    EXPECT_EQ(trace.ran, (std::vector<std::string>{"a", "x", "c", "final"}));
}

TEST_F(SequenceProcessorTest, ListenersRewriteEveryStepBeforeItStarts)
{
    Trace trace;
    auto replacement = step(trace, "replacement");
    auto list = Processor::create({step(trace, "a"), step(trace, "b")}, &dispatch::Queue::main());
    std::vector<std::string> seen;
    list->setListeners({[&](StepPtr s, std::shared_ptr<Ctx>) {
        seen.push_back(s->id());
        return s->id() == "b" ? replacement : s;
    }});
    list->go(run);
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(trace.ran, (std::vector<std::string>{"a", "replacement"}));
}

TEST_F(SequenceProcessorTest, ACallbackIsKnownByItsName)
{
    auto named = std::make_shared<Step>(nullptr, "Authenticate", [](auto, auto) {});
    auto nameless = std::make_shared<Step>(nullptr, std::nullopt, [](auto, auto) {});
    EXPECT_EQ(named->id(), "Authenticate");
    EXPECT_EQ(nameless->id(), "");
    EXPECT_EQ(named->description(),
              std::to_string(reinterpret_cast<std::uintptr_t>(named.get())) + ": Sequence<>.Callback(Authenticate)");
}
