#pragma once

#include "lifecycle/SequenceProcessor.h"
#include "lifecycle/State.h"

#include <atomic>
#include <functional>
#include <memory>

namespace molvan {

// The step lists of the checkout run over the one session state.
using StateProcessor = SequenceProcessor<State>;
using StateStep = StateProcessor::Callback;
using StepCompletion = StateProcessor::Completion;

// A completion that passes on its first call only. Steps that hand a callback to an outside party (the
// host, the realtime link, a timer racing an answer) use it, so an answer that comes twice moves the list
// on once.
class OnceCompletion final {
public:
    explicit OnceCompletion(StepCompletion completion)
        : m_state(std::make_shared<Shared>(std::move(completion)))
    {
    }
    // True for the one call that got through (an absent completion counts as called).
    bool operator()(ErrorPtr error = nullptr) const
    {
        if (m_state->done.exchange(true))
            return false;
        auto completion = std::move(m_state->completion);
        if (completion)
            completion(std::move(error));
        return true;
    }
    // Marks it used without calling the completion (a road that ends the list here).
    bool consume() const { return !m_state->done.exchange(true); }
    [[nodiscard]] bool isDone() const { return m_state->done.load(); }

private:
    struct Shared {
        explicit Shared(StepCompletion c) : completion(std::move(c)) {}
        std::atomic<bool> done{false};
        StepCompletion completion;
    };
    std::shared_ptr<Shared> m_state;
};

} // namespace molvan

#include "platform/dispatch/Dispatch.h"

namespace molvan {

// Runs `work` on the main thread (at once when already there, keeping the order of what arrives) unless
// the session it belongs to has ended meanwhile: an answer that comes after the reset is dropped.
inline void onMainInSession(std::uint64_t generation, std::function<void()> work)
{
    auto guarded = [generation, work = std::move(work)] {
        if (State::shared()->sessionGeneration() != generation)
            return;
        work();
    };
    dispatch::onMain(std::move(guarded));
}

} // namespace molvan
