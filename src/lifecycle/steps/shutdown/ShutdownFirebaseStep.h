#pragma once

#include "lifecycle/Step.h"

namespace molvan {

// Tells the web page of a checkout started from the web button that the payment was approved (the
// onApprove message over the realtime link) and waits until the link reports it stored, at most
// `confirmationTimeout`. With nothing to send (no realtime link, a cancelled session, no approval, a failed
// approval) it completes at once. It completes once.
class ShutdownFirebaseStep final : public StateStep {
public:
    ShutdownFirebaseStep();

    static constexpr double confirmationTimeout = 5.0;
    static constexpr const char* approvalListenerId = "Send onApprove message to RTDB";
    static constexpr const char* storedListenerId = "onApprove Message completed";

private:
    static void run(std::shared_ptr<State> context, StepCompletion completion);
};

} // namespace molvan
