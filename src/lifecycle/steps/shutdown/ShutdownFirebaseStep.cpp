#include "lifecycle/steps/shutdown/ShutdownFirebaseStep.h"

#include "events/Events.h"
#include "lifecycle/EngineServices.h"
#include "lifecycle/SessionReader.h"
#include "platform/log/Log.h"

namespace molvan {

ShutdownFirebaseStep::ShutdownFirebaseStep()
    : StateStep(nullptr, "Shutdown Firebase", &ShutdownFirebaseStep::run)
{
}

void ShutdownFirebaseStep::run(std::shared_ptr<State>, StepCompletion completion)
{
    auto state = State::shared();
    auto extended = state->extendedConfig();
    OnceCompletion once(std::move(completion));
    if (!extended || !extended->isSDKFirebaseConfigured()) {
        once();
        return;
    }
    log(LogLevel::log, {"\nShutdown Firebase\n===================\nHere we should be sending off our response, possibly based on\nvalues in State, such that any connected parties on the other\nside of our firebase connection can respond and then severing\nthe connection or setting a timer to do so."});
    auto sdk = EngineServices::current();
    auto send = sdk ? sdk->realtimeClosures().onApproveRTDBMessageClosure : nullptr;
    if (state->didCancel() || !send) {
        once();
        return;
    }

    auto timer = std::make_shared<platform::TimerId>(0);
    auto finish = [once, timer] {
        if (once())
            platform::Scheduler::current().cancel(*timer);
    };
    const std::string payToken = state->payToken();
    // The newest approval outcome of the session comes at once, through the replay.
    Events::listenFor<EventTypeData::sdkApprovePayment>(approvalListenerId, EventPlayback::lastSuccessful,
        [once, finish, timer, send, payToken](const EventTypeData::sdkApprovePayment& approval, const ErrorPtr&) {
            if (once.isDone())
                return; // an outcome that comes after this step ended sends nothing
            auto reader = SessionReader::current();
            if (!approval.result || approval.error || !reader)
                return finish();
            const auto facts = reader->approvalFacts(*approval.result);
            if (!facts.buyerUserId)
                return finish();
            OnApprove message;
            message.orderID = payToken;
            message.payerID = facts.buyerUserId;
            message.paymentID = facts.paymentID;
            Events::listenFor<EventTypeData::onApproveRTDBMessage>(storedListenerId, EventPlayback::lastSuccessful,
                [finish](const EventTypeData::onApproveRTDBMessage&, const ErrorPtr&) { finish(); });
            if (once.isDone())
                return;
            // The link fires nothing when it cannot write: never wait for ever.
            *timer = platform::Scheduler::current().schedule(platform::seconds(confirmationTimeout), [finish] {
                log(LogLevel::log, {"Shutdown Firebase: no confirmation of the onApprove message, going on"});
                finish();
            });
            send(message);
        });
    // No approval stored in this session (a pay-now shutdown, a time-out of the realtime start): nothing
    // to tell the web page.
    if (!once.isDone() && Events::storedEventCount(EventType::sdkApprovePayment) == 0)
        finish();
}

} // namespace molvan
