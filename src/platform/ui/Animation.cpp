#include "platform/ui/Animation.h"

#include <algorithm>

namespace molvan::ui {

std::shared_ptr<Animation> Animation::run(
    platform::Duration duration, Curve curve, Step step, Completion completion, platform::Duration delay)
{
    std::shared_ptr<Animation> a(new Animation(duration, curve, std::move(step), std::move(completion)));
    a->begin(delay);
    return a;
}

Animation::Animation(platform::Duration duration, Curve curve, Step step, Completion completion)
    : m_duration(duration)
    , m_curve(curve)
    , m_step(std::move(step))
    , m_completion(std::move(completion))
    , m_scheduler(&platform::Scheduler::current())
{
}

// A pending frame holds the animation, so an animation that is destroyed has none left to cancel.
Animation::~Animation() = default;

void Animation::begin(platform::Duration delay)
{
    m_running = true;
    m_pending = m_scheduler->schedule(std::max(delay, platform::Duration(0)), [self = shared_from_this()] {
        if (!self->m_running)
            return;
        self->m_pending = 0;
        self->m_started = true;
        self->m_start = self->m_scheduler->now();
        self->tick();
    });
}

double Animation::fractionComplete() const
{
    if (!m_started)
        return 0.0;
    if (m_duration <= platform::Duration(0))
        return 1.0;
    const platform::Duration elapsed = m_scheduler->now() - m_start;
    // Clock ticks are whole nanoseconds; within a microsecond of the end counts as the end, so a
    // truncated last delay can never leave a sliver that reschedules itself forever.
    if (m_duration - elapsed < platform::Duration(1e-6))
        return 1.0;
    return std::clamp(elapsed / m_duration, 0.0, 1.0);
}

void Animation::tick()
{
    if (!m_running)
        return;
    const double fraction = fractionComplete();
    if (m_step)
        m_step(ease(m_curve, fraction));
    if (!m_running) // the step stopped us
        return;
    if (fraction >= 1.0) {
        end(true);
        return;
    }
    const platform::Duration elapsed = m_scheduler->now() - m_start;
    const platform::Duration frame(1.0 / framesPerSecond);
    const platform::Duration next = std::min(frame, m_duration - elapsed);
    m_pending = m_scheduler->schedule(std::max(next, platform::Duration(0)), [self = shared_from_this()] {
        self->m_pending = 0;
        self->tick();
    });
}

void Animation::stop()
{
    if (m_running)
        end(false);
}

void Animation::finishNow()
{
    if (!m_running)
        return;
    if (m_step)
        m_step(1.0);
    if (m_running)
        end(true);
}

void Animation::end(bool finished)
{
    // Keep ourselves alive through the cancel (the pending frame may hold the last reference) and the
    // completion (which may drop the last outside handle).
    auto keep = shared_from_this();
    m_running = false;
    if (m_pending) {
        m_scheduler->cancel(m_pending);
        m_pending = 0;
    }
    auto completion = std::move(m_completion);
    m_step = nullptr;
    if (completion)
        completion(finished);
}

} // namespace molvan::ui
