#pragma once

#include "platform/dispatch/Scheduler.h"

#include <map>
#include <mutex>

namespace molvan::test {

// Virtual time for the whole process while it lives. Nothing scheduled runs until advance() is called;
// then due callbacks run in due order on the calling (main) thread.
//
//   VirtualClock clock;
//   startSession();
//   clock.advance(platform::seconds(900));
class VirtualClock final : public platform::Scheduler {
public:
    VirtualClock();
    ~VirtualClock() override;

    platform::TimePoint now() const override;
    platform::TimerId schedule(platform::Duration delay, std::function<void()> fn) override;
    void cancel(platform::TimerId id) override;

    // Moves time forward, running every callback that falls due on the way (including ones scheduled by
    // callbacks). Returns how many ran.
    int advance(platform::Duration by);
    // Runs what is due now without moving time.
    int runDue() { return advance(platform::Duration(0)); }
    // The main thread held up for `by`, as on a loaded machine: time jumps ahead at once, then whatever
    // fell due meanwhile runs in due order, every callback seeing the later time (late frames, late
    // timers). Returns how many ran.
    int stall(platform::Duration by);
    [[nodiscard]] std::size_t pendingCount() const;
    void setNow(platform::TimePoint t);

private:
    // Runs the callbacks due by `target` in due order; with `stepTime` each runs at its own due time.
    int runUntil(platform::TimePoint target, bool stepTime);

    struct Entry {
        platform::TimerId id;
        std::function<void()> fn;
    };
    mutable std::mutex m_mutex;
    platform::TimePoint m_now;
    platform::TimerId m_nextId = 0;
    std::multimap<std::pair<platform::TimePoint, platform::TimerId>, Entry> m_queue;
    Scheduler* m_previous = nullptr;
};

} // namespace molvan::test
