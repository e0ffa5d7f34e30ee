#include "support/VirtualClock.h"

namespace molvan::test {

VirtualClock::VirtualClock()
    // A fixed, recognisable start so tests do not depend on the machine's date.
    : m_now(std::chrono::system_clock::time_point(std::chrono::seconds(1'800'000'000)))
    , m_previous(&platform::Scheduler::current())
{
    platform::Scheduler::install(this);
}

VirtualClock::~VirtualClock()
{
    platform::Scheduler::install(m_previous == this ? nullptr : m_previous);
}

platform::TimePoint VirtualClock::now() const
{
    std::lock_guard lock(m_mutex);
    return m_now;
}

void VirtualClock::setNow(platform::TimePoint t)
{
    std::lock_guard lock(m_mutex);
    m_now = t;
}

platform::TimerId VirtualClock::schedule(platform::Duration delay, std::function<void()> fn)
{
    std::lock_guard lock(m_mutex);
    const auto id = ++m_nextId;
    const auto due = m_now + std::chrono::duration_cast<std::chrono::system_clock::duration>(
                                 delay < platform::Duration(0) ? platform::Duration(0) : delay);
    m_queue.emplace(std::make_pair(due, id), Entry{id, std::move(fn)});
    return id;
}

void VirtualClock::cancel(platform::TimerId id)
{
    std::lock_guard lock(m_mutex);
    for (auto it = m_queue.begin(); it != m_queue.end(); ++it) {
        if (it->second.id == id) {
            m_queue.erase(it);
            return;
        }
    }
}

int VirtualClock::advance(platform::Duration by)
{
    platform::TimePoint target;
    {
        std::lock_guard lock(m_mutex);
        target = m_now + std::chrono::duration_cast<std::chrono::system_clock::duration>(by);
    }
    const int ran = runUntil(target, true);
    std::lock_guard lock(m_mutex);
    if (m_now < target)
        m_now = target;
    return ran;
}

int VirtualClock::stall(platform::Duration by)
{
    platform::TimePoint target;
    {
        std::lock_guard lock(m_mutex);
        m_now += std::chrono::duration_cast<std::chrono::system_clock::duration>(by);
        target = m_now;
    }
    return runUntil(target, false);
}

int VirtualClock::runUntil(platform::TimePoint target, bool stepTime)
{
    int ran = 0;
    for (;;) {
        std::function<void()> fn;
        {
            std::lock_guard lock(m_mutex);
            if (m_queue.empty() || m_queue.begin()->first.first > target)
                break;
            auto it = m_queue.begin();
            if (stepTime)
                m_now = it->first.first;
            fn = std::move(it->second.fn);
            m_queue.erase(it);
        }
        fn();
        ++ran;
    }
    return ran;
}

std::size_t VirtualClock::pendingCount() const
{
    std::lock_guard lock(m_mutex);
    return m_queue.size();
}

} // namespace molvan::test
