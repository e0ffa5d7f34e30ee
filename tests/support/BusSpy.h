#pragma once

#include "events/Events.h"

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace molvan {

// Test output shows kinds by their raw names.
inline void PrintTo(EventType kind, std::ostream* os)
{
    *os << rawValue(kind);
}

} // namespace molvan

namespace molvan::test {

// Listens on the bus and records every event it hears, in the order heard: kind, payload and error.
// It hears chosen kinds, or all 35; by default only what is fired after it was made (playback none).
// It unregisters itself when destroyed. Use it on the main thread.
//
//   test::BusSpy spy({EventType::openWeb, EventType::onError});
//   runTheStep();
//   ASSERT_EQ(spy.kinds(), (std::vector{EventType::onError, EventType::openWeb}));
//   const auto* error = spy.last<EventTypeData::onError>();
class BusSpy final {
public:
    struct Event {
        EventType kind;
        EventTypeData data;
        ErrorPtr error;
    };

    // Hears every kind.
    explicit BusSpy(EventPlayback playback = EventPlayback::none);
    BusSpy(std::initializer_list<EventType> kinds, EventPlayback playback = EventPlayback::none);
    BusSpy(std::vector<EventType> kinds, EventPlayback playback = EventPlayback::none);
    ~BusSpy();

    BusSpy(const BusSpy&) = delete;
    BusSpy& operator=(const BusSpy&) = delete;

    [[nodiscard]] const std::vector<Event>& events() const { return m_heard->events; }
    [[nodiscard]] std::vector<EventType> kinds() const;
    [[nodiscard]] std::size_t count(EventType kind) const;
    [[nodiscard]] bool empty() const { return m_heard->events.empty(); }
    // The id the spy listens under (unique per spy).
    [[nodiscard]] const std::string& id() const { return m_id; }
    void clear() { m_heard->events.clear(); }

    // The values of every heard event of case C, in order.
    template<typename C>
    [[nodiscard]] std::vector<C> all() const
    {
        std::vector<C> found;
        for (const auto& event : m_heard->events) {
            if (const C* value = event.data.get<C>())
                found.push_back(*value);
        }
        return found;
    }

    // The values of the newest heard event of case C, or null.
    template<typename C>
    [[nodiscard]] const C* last() const
    {
        for (auto it = m_heard->events.rbegin(); it != m_heard->events.rend(); ++it) {
            if (const C* value = it->data.get<C>())
                return value;
        }
        return nullptr;
    }

private:
    // Shared with the listeners, so a spy gone before the bus is cleared leaves nothing dangling.
    struct Heard {
        std::vector<Event> events;
    };

    std::string m_id;
    std::shared_ptr<Heard> m_heard;
};

} // namespace molvan::test
