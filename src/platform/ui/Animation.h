#pragma once

#include "platform/dispatch/Scheduler.h"
#include "platform/ui/Easing.h"

#include <functional>
#include <memory>

namespace molvan::ui {

// The one clock-driven animation primitive of the UI layer. It steps a function with eased progress at
// about 60 frames per second on the installed platform::Scheduler, so under a virtual clock a test steps
// an animation exactly (advance(0.15) on a 0.3 s linear animation lands on progress 0.5).
//
// The completion always runs exactly once: with `finished` true after the last step (progress 1), or
// with false when stop() is called first. A running animation is kept alive by its pending frame on the
// scheduler; dropping the handle does not stop it (and a scheduler that goes away takes it along).
//
//   auto a = Animation::run(platform::seconds(0.3), Curve::easeOut,
//       [w](double p) { setAlpha(w, p); }, [](bool finished) { ... });
//   a->stop(); // completion(false); no further steps
class Animation final : public std::enable_shared_from_this<Animation> {
public:
    using Step = std::function<void(double progress)>;
    using Completion = std::function<void(bool finished)>;

    static constexpr double framesPerSecond = 60.0;

    // Starts at once (after `delay`). A duration of zero or less steps once with progress 1 on the
    // scheduler's next turn (never synchronously, so callers can finish setting up first).
    static std::shared_ptr<Animation> run(platform::Duration duration, Curve curve, Step step,
        Completion completion = {}, platform::Duration delay = platform::Duration(0));

    Animation(const Animation&) = delete;
    Animation& operator=(const Animation&) = delete;
    ~Animation();

    // Ends the animation where it is (no jump to the end) and runs the completion with false.
    void stop();
    // Ends the animation by stepping it to progress 1 at once and running the completion with true.
    void finishNow();

    [[nodiscard]] bool isRunning() const { return m_running; }
    [[nodiscard]] platform::Duration duration() const { return m_duration; }
    // Linear (uneased) progress at the scheduler's current time.
    [[nodiscard]] double fractionComplete() const;

private:
    Animation(platform::Duration duration, Curve curve, Step step, Completion completion);
    void begin(platform::Duration delay);
    void tick();
    void end(bool finished);

    platform::Duration m_duration;
    Curve m_curve;
    Step m_step;
    Completion m_completion;
    platform::Scheduler* m_scheduler;
    platform::TimePoint m_start{};
    platform::TimerId m_pending = 0;
    bool m_running = false;
    bool m_started = false;
};

} // namespace molvan::ui
