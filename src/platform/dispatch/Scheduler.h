#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

namespace molvan::platform {

// Wall-clock time as the checkout sees it. Every "now", delay and timer in the system goes through the
// installed Scheduler, so tests can run a 900-second session timer in virtual time.
using TimePoint = std::chrono::system_clock::time_point;
using Duration = std::chrono::duration<double>; // seconds, fractional

inline constexpr Duration seconds(double s) { return Duration(s); }

using TimerId = std::uint64_t;

// Runs callbacks on the main thread after a delay. The default is backed by Qt timers; tests install a
// virtual one (see tests/support/VirtualClock.h).
//
//   auto id = Scheduler::current().schedule(platform::seconds(3.5), [] { ... });
//   Scheduler::current().cancel(id);
class Scheduler {
public:
    Scheduler() = default;
    virtual ~Scheduler() = default;
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    [[nodiscard]] virtual TimePoint now() const = 0;
    // One-shot. Callable from any thread; `fn` always runs on the main thread.
    virtual TimerId schedule(Duration delay, std::function<void()> fn) = 0;
    // Cancelling an id that already ran or was never issued does nothing.
    virtual void cancel(TimerId id) = 0;

    [[nodiscard]] static Scheduler& current();
    // Installs a scheduler for the whole process (tests); nullptr puts the real one back.
    static void install(Scheduler* scheduler);

    // A reference that knows when this scheduler is gone. Work that outlives the call it started in
    // (a request's time-out, a timer) holds its scheduler this way: a test's clock may be replaced, and
    // destroyed, while the work is still pending.
    [[nodiscard]] std::weak_ptr<Scheduler> weak() { return std::shared_ptr<Scheduler>(m_lifetime, this); }

private:
    // Owns nothing; it only lives exactly as long as the scheduler, for weak().
    std::shared_ptr<int> m_lifetime = std::make_shared<int>(0);
};

// A run-loop timer: one-shot or repeating, invalidated explicitly or when destroyed.
//
//   auto timer = Timer::scheduled(platform::seconds(900), Timer::Repeats::no, [] { cancelSession(); });
//   timer->invalidate();
class Timer {
public:
    enum class Repeats { no, yes };

    [[nodiscard]] static std::shared_ptr<Timer> scheduled(Duration interval, Repeats repeats, std::function<void()> fn);
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    void invalidate();
    [[nodiscard]] bool isValid() const { return m_valid; }
    [[nodiscard]] Duration interval() const { return m_interval; }

private:
    Timer(Duration interval, Repeats repeats, std::function<void()> fn);
    void arm(const std::shared_ptr<Timer>& self);

    Duration m_interval;
    Repeats m_repeats;
    std::function<void()> m_fn;
    std::weak_ptr<Scheduler> m_scheduler;
    TimerId m_pending = 0;
    bool m_valid = true;
};

} // namespace molvan::platform
