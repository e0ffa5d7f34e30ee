#pragma once

#include "platform/dispatch/Scheduler.h"
#include "platform/ui/Easing.h"

#include <functional>
#include <memory>
#include <vector>

namespace molvan::ui {

class Animation;

// Where an animator ended: at its end, back at its start, or wherever it was stopped.
enum class AnimatingPosition { end, start, current };

// A property animator: blocks added before start, run when it starts; completions that always run, in
// the order added, with the final position. What the blocks change — constraint constants, alphas,
// translations — is recorded, put back, and animated to the new values over the duration on the
// installed scheduler, with a layout pass after every step. Activating or deactivating constraints, or
// setting frames by hand, takes effect at once. An animator whose blocks change nothing still completes
// after its duration.
//
//   auto a = ui::PropertyAnimator::make(platform::seconds(0.3), ui::Curve::easeIn);
//   a->addAnimations([=] { heightConstraint->setConstant(420); ui::layoutIfNeeded(root); });
//   a->addCompletion([](ui::AnimatingPosition) { next->startAnimation(); });
//   a->startAnimation();
class PropertyAnimator final : public std::enable_shared_from_this<PropertyAnimator> {
public:
    using Block = std::function<void()>;
    using Completion = std::function<void(AnimatingPosition)>;

    [[nodiscard]] static std::shared_ptr<PropertyAnimator> make(platform::Duration duration, Curve curve);
    ~PropertyAnimator();

    [[nodiscard]] platform::Duration duration() const { return m_duration; }
    [[nodiscard]] Curve curve() const { return m_curve; }
    [[nodiscard]] bool isRunning() const { return m_running; }
    [[nodiscard]] bool hasStarted() const { return m_started; }

    // Added after start, a block runs at once and animates over the time that is left.
    void addAnimations(Block block);
    void addCompletion(Completion completion);
    void startAnimation(platform::Duration delay = platform::Duration(0));
    // Jumps to the end and completes with `end`.
    void finishAnimation();
    // Stops where it is and completes with `current`.
    void stopAnimation();

    PropertyAnimator(platform::Duration duration, Curve curve);

    struct Track; // one animated property (internal)

private:
    void runBlocks(std::vector<Block> blocks, platform::Duration remaining);
    void step(double progress);
    void complete(AnimatingPosition position);

    platform::Duration m_duration;
    Curve m_curve;
    std::vector<Block> m_blocks;
    std::vector<Completion> m_completions;
    std::vector<std::shared_ptr<Track>> m_tracks;
    // Held weakly: the running animation holds us (through its steps) until it ends.
    std::weak_ptr<Animation> m_animation;
    bool m_started = false;
    bool m_running = false;
    bool m_completed = false;
};

// A block animation: the blocks run now, their changes animate over `duration` after `delay`, the
// completion runs once with whether it reached its end.
//
//   ui::animate(platform::seconds(0.3), [=] { ui::setAlpha(label, 0); }, [](bool) { ... });
void animate(platform::Duration duration, std::function<void()> animations,
    std::function<void(bool finished)> completion = {}, platform::Duration delay = platform::Duration(0),
    Curve curve = Curve::easeInOut);

// One key frame: its block's changes animate from `relativeStart` for `relativeDuration` (fractions of
// the whole), starting from the values the earlier key frames left.
struct Keyframe {
    double relativeStart = 0.0;
    double relativeDuration = 1.0;
    std::function<void()> block;
};

// Key-frame animation over linear time. The key frames' blocks run now, in order. Returns the running
// animation: dropping it does not stop it, stopping it leaves the properties where they are and runs the
// completion with false.
//
//   ui::animateKeyframes(platform::seconds(3), platform::seconds(0), {
//       {0.0, 0.2667, [=] { ui::setAlpha(icon, 1); }},
//       {0.7333, 0.2667, [=] { ui::setAlpha(icon, 0); }},
//   }, [](bool) { ... });
std::shared_ptr<Animation> animateKeyframes(platform::Duration duration, platform::Duration delay,
    std::vector<Keyframe> keyframes, std::function<void(bool finished)> completion = {});

// Runs the block with animation recording off, so its changes apply at once even inside an animator.
void performWithoutAnimation(const std::function<void()>& block);

} // namespace molvan::ui
