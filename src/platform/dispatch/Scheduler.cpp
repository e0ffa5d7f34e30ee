#include "platform/dispatch/Scheduler.h"

#include "platform/dispatch/Dispatch.h"
#include "platform/service/Installed.h"

#include <QCoreApplication>
#include <QTimer>

#include <atomic>
#include <cmath>
#include <mutex>
#include <unordered_map>
#include <unordered_set>

namespace molvan::platform {

namespace {

// Qt timers on the main thread. The id table is touched on the main thread only; calls from other threads
// hop there first.
class RealScheduler final : public Scheduler {
public:
    TimePoint now() const override { return std::chrono::system_clock::now(); }

    TimerId schedule(Duration delay, std::function<void()> fn) override
    {
        const TimerId id = ++m_nextId;
        const auto ms = static_cast<int>(std::max(0.0, std::ceil(delay.count() * 1000.0)));
        auto arm = [this, id, ms, fn = std::move(fn)]() mutable {
            {
                // Not in the table any more: cancelled before it could be armed.
                std::lock_guard lock(m_pendingMutex);
                if (m_pendingArm.erase(id) == 0)
                    return;
            }
            auto* timer = new QTimer(QCoreApplication::instance());
            timer->setSingleShot(true);
            timer->setTimerType(ms >= 2000 ? Qt::CoarseTimer : Qt::PreciseTimer);
            m_timers.emplace(id, timer);
            QObject::connect(timer, &QTimer::timeout, timer, [this, id, timer, fn = std::move(fn)] {
                m_timers.erase(id);
                timer->deleteLater();
                fn();
            });
            timer->start(ms);
        };
        {
            std::lock_guard lock(m_pendingMutex);
            m_pendingArm.insert(id);
        }
        dispatch::onMain(std::move(arm));
        return id;
    }

    void cancel(TimerId id) override
    {
        auto doCancel = [this, id] {
            auto it = m_timers.find(id);
            if (it == m_timers.end()) {
                std::lock_guard lock(m_pendingMutex);
                m_pendingArm.erase(id);
                return;
            }
            it->second->stop();
            it->second->deleteLater();
            m_timers.erase(it);
        };
        dispatch::onMain(doCancel);
    }

private:
    std::atomic<TimerId> m_nextId{0};
    std::unordered_map<TimerId, QTimer*> m_timers; // main thread only
    std::mutex m_pendingMutex;
    std::unordered_set<TimerId> m_pendingArm;
};

RealScheduler& realScheduler()
{
    static RealScheduler instance;
    return instance;
}

} // namespace

Scheduler& Scheduler::current()
{
    if (auto installed = Installed<Scheduler>::get())
        return *installed;
    return realScheduler();
}

void Scheduler::install(Scheduler* scheduler)
{
    Installed<Scheduler>::lend(scheduler);
}

std::shared_ptr<Timer> Timer::scheduled(Duration interval, Repeats repeats, std::function<void()> fn)
{
    std::shared_ptr<Timer> timer(new Timer(interval, repeats, std::move(fn)));
    timer->arm(timer);
    return timer;
}

Timer::Timer(Duration interval, Repeats repeats, std::function<void()> fn)
    : m_interval(interval)
    , m_repeats(repeats)
    , m_fn(std::move(fn))
    , m_scheduler(Scheduler::current().weak())
{
}

Timer::~Timer()
{
    invalidate();
}

void Timer::arm(const std::shared_ptr<Timer>& self)
{
    // The scheduled callback holds the timer weakly: dropping the last owner invalidates it, like a run
    // loop releasing an invalidated timer.
    std::weak_ptr<Timer> weak = self;
    auto scheduler = m_scheduler.lock();
    if (!scheduler) {
        // The scheduler the timer was made under is gone; nothing would ever fire it.
        m_valid = false;
        m_pending = 0;
        return;
    }
    m_pending = scheduler->schedule(m_interval, [weak] {
        auto timer = weak.lock();
        if (!timer || !timer->m_valid)
            return;
        timer->m_pending = 0;
        if (timer->m_repeats == Repeats::no)
            timer->m_valid = false;
        else
            timer->arm(timer);
        // Copy: the callback may invalidate or drop the timer.
        auto fn = timer->m_fn;
        fn();
    });
}

void Timer::invalidate()
{
    if (!m_valid && m_pending == 0)
        return;
    m_valid = false;
    if (m_pending != 0) {
        if (auto scheduler = m_scheduler.lock())
            scheduler->cancel(m_pending);
        m_pending = 0;
    }
}

} // namespace molvan::platform
