#pragma once

#include "config/NetworkOperation.h"
#include "lifecycle/SequenceProcessor.h"

namespace molvan {

class State;

// "Inbound Network Calls": one of the authenticate steps. Runs the Inbound, then the InboundOutbound
// operations of the engine's table, one after another, and completes when each has reported (or, for
// an asynchronous one, been started); an operation's failure is its own business. An empty table
// completes at once.
//
//   auto list = SequenceProcessor<State>::create({..., std::make_shared<InboundNetworkStep>(), ...});
class InboundNetworkStep final : public SequenceProcessor<State>::Callback {
public:
    InboundNetworkStep();
};

// "Outbound Network Calls": the last step of the finishing list. Runs the InboundOutbound, then the
// Outbound operations. A synchronous operation's Failure fires `errorApprovingPayment` and stops there
// (the step stays unfinished while the sheet offers its approve-error dialog); InProgress waits for the
// operation's next report; Success goes on. When the last operation is through the step completes, and
// if any synchronous operation succeeded the shutdown starts, once.
class OutboundNetworkStep final : public SequenceProcessor<State>::Callback {
public:
    OutboundNetworkStep();
};

} // namespace molvan
