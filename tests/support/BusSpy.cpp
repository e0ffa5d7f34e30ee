#include "support/BusSpy.h"

#include <algorithm>
#include <atomic>

namespace molvan::test {

namespace {

std::string nextSpyId()
{
    static std::atomic<int> counter{0};
    return "BusSpy#" + std::to_string(++counter);
}

} // namespace

BusSpy::BusSpy(EventPlayback playback)
    : BusSpy(std::vector<EventType>(allEventTypes.begin(), allEventTypes.end()), playback)
{
}

BusSpy::BusSpy(std::initializer_list<EventType> kinds, EventPlayback playback)
    : BusSpy(std::vector<EventType>(kinds), playback)
{
}

BusSpy::BusSpy(std::vector<EventType> kinds, EventPlayback playback)
    : m_id(nextSpyId())
    , m_heard(std::make_shared<Heard>())
{
    for (EventType kind : kinds) {
        Events::listen(kind, m_id, playback, [heard = m_heard, kind](const EventTypeData& data, const ErrorPtr& error) {
            heard->events.push_back(Event{kind, data, error});
        });
    }
}

BusSpy::~BusSpy()
{
    Events::clearEventListener(m_id);
}

std::vector<EventType> BusSpy::kinds() const
{
    std::vector<EventType> found;
    found.reserve(m_heard->events.size());
    for (const auto& event : m_heard->events)
        found.push_back(event.kind);
    return found;
}

std::size_t BusSpy::count(EventType kind) const
{
    return static_cast<std::size_t>(
        std::count_if(m_heard->events.begin(), m_heard->events.end(), [&](const Event& e) { return e.kind == kind; }));
}

} // namespace molvan::test
