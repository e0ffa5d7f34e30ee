#include "lifecycle/NetworkSteps.h"

#include "events/Events.h"
#include "lifecycle/LifecycleErrors.h"
#include "network/NetworkActivityIndicator.h"
#include "network/NetworkEngine.h"
#include "platform/dispatch/Dispatch.h"
#include "platform/log/Log.h"

#include <atomic>

namespace molvan {

namespace {

using Nested = SequenceProcessor<NetworkOperation>;
using OuterCompletion = SequenceProcessor<State>::Completion;

enum class Direction { inbound, outbound };

// One run of an outbound step: whether a synchronous operation has succeeded (and so the shutdown is
// due at the end).
struct RunState {
    std::atomic<bool> succeeded = false;
};

// Turns every report of one operation into at most one continuation of the list: an operation that
// reports twice must not run the rest of the list twice.
class Settled {
public:
    bool settle() { return !m_done.exchange(true); }

private:
    std::atomic<bool> m_done = false;
};

void setIndicator(Direction direction, bool visible)
{
    if (direction == Direction::inbound)
        dispatch::onMain([visible] { NetworkActivityIndicator::setVisible(visible); }, dispatch::Turn::later);
    else
        dispatch::onMain([visible] { NetworkActivityIndicator::setVisible(visible); }, dispatch::Turn::wait);
}

NetworkOperation::Completion resultHandler(Direction direction, Nested::Completion continuation,
    const std::shared_ptr<RunState>& run)
{
    auto settled = std::make_shared<Settled>();
    return [direction, continuation = std::move(continuation), run, settled](const NetworkResult& result) {
        if (direction == Direction::inbound) {
            if (settled->settle())
                continuation(nullptr);
            return;
        }
        switch (result.status()) {
        case NetworkStatus::InProgress:
            return; // judged again at the next report
        case NetworkStatus::Failure:
            if (!settled->settle())
                return;
            setIndicator(direction, false);
            Events::fire(EventTypeData::errorApprovingPayment {});
            return; // the list rests here; the sheet's error dialog takes over
        case NetworkStatus::Success:
            if (!settled->settle())
                return;
            run->succeeded = true;
            continuation(nullptr);
            return;
        }
    };
}

Nested::Callback::Function operationRunner(Direction direction, const std::shared_ptr<RunState>& run)
{
    return [direction, run](Nested::ContextPtr operation, Nested::Completion continuation) {
        if (!operation) {
            continuation(std::make_shared<SDKNonFatalStepErrors>(SDKNonFatalStepErrors::unexpectedMissingNetworkOp()));
            return;
        }
        if (operation->synchronicity == NetworkSynchronicity::asynchronous) {
            if (operation->operation)
                operation->operation(nullptr, nullptr);
            continuation(nullptr);
            return;
        }
        if (!operation->operation) {
            continuation(nullptr); // nothing to wait for
            return;
        }
        operation->operation(nullptr, resultHandler(direction, std::move(continuation), run));
    };
}

void runStep(Direction direction, OuterCompletion completion)
{
    if (direction == Direction::inbound)
        log(LogLevel::log,
            {"\nPerform Inbound Network Calls\n===================\nHere we should be invoking the Identity auth or "
             "Ostrel/Tovik\nauth should those be desired instead."});
    else
        log(LogLevel::log,
            {"Perform Outbound Network Calls\n===================\nHere we should be invoking our GraphQL mutation "
             "as well as\nany registered Outbound and InboundOutbound network activity\nclosures."});
    setIndicator(direction, true);

    const auto engine = NetworkEngine::current();
    const NetworkOperationTable table = engine ? engine->networkOperations() : NetworkOperationTable {};
    const std::array<NetworkActionType, 2> kinds = direction == Direction::inbound
        ? std::array {NetworkActionType::Inbound, NetworkActionType::InboundOutbound}
        : std::array {NetworkActionType::InboundOutbound, NetworkActionType::Outbound};

    auto run = std::make_shared<RunState>();
    std::vector<Nested::CallbackPtr> callbacks;
    for (NetworkActionType kind : kinds) {
        auto it = table.find(kind);
        if (it == table.end())
            continue;
        for (const NetworkOperation& op : it->second)
            callbacks.push_back(std::make_shared<Nested::Callback>(
                std::make_shared<NetworkOperation>(op), op.name, operationRunner(direction, run)));
    }

    auto finish = [direction, completion = std::move(completion), run](Nested::ContextPtr, Nested::Completion) {
        setIndicator(direction, false);
        if (completion)
            completion(nullptr);
        // The shutdown starts once, after the last operation, so it never runs under one still in flight.
        if (direction == Direction::outbound && run->succeeded)
            if (auto current = NetworkEngine::current())
                current->shutdown();
    };
    // A list with nothing to run would never reach its final callback: finish at once instead.
    if (callbacks.empty()) {
        finish(nullptr, nullptr);
        return;
    }
    auto nested = Nested::create(std::move(callbacks), nullptr);
    nested->go(nullptr, std::make_shared<Nested::Callback>(nullptr, std::nullopt, std::move(finish)));
}

} // namespace

InboundNetworkStep::InboundNetworkStep()
    : SequenceProcessor<State>::Callback(nullptr, std::string("Inbound Network Calls"),
        [](SequenceProcessor<State>::ContextPtr, SequenceProcessor<State>::Completion completion) { runStep(Direction::inbound, std::move(completion)); })
{
}

OutboundNetworkStep::OutboundNetworkStep()
    : SequenceProcessor<State>::Callback(nullptr, std::string("Outbound Network Calls"),
        [](SequenceProcessor<State>::ContextPtr, SequenceProcessor<State>::Completion completion) { runStep(Direction::outbound, std::move(completion)); })
{
}

} // namespace molvan
