#pragma once

#include "events/Events.h"

#include <string>
#include <thread>
#include <vector>

namespace molvan::test {

// Hears one kind on the bus (from now on, no replay) and keeps what arrived, with the thread it came on.
class BusRecorder {
public:
    explicit BusRecorder(EventType kind, std::string id = "test: BusRecorder")
        : m_id(id)
    {
        Events::listen(kind, std::move(id), EventPlayback::none, [this](const EventTypeData& data, const ErrorPtr&) {
            received.push_back(data);
            threads.push_back(std::this_thread::get_id());
        });
    }
    ~BusRecorder() { Events::clearEventListener(m_id); }
    BusRecorder(const BusRecorder&) = delete;
    BusRecorder& operator=(const BusRecorder&) = delete;

    std::vector<EventTypeData> received;
    std::vector<std::thread::id> threads;

    template<typename C>
    [[nodiscard]] const C* at(std::size_t i) const
    {
        return i < received.size() ? received[i].get<C>() : nullptr;
    }

private:
    std::string m_id;
};

} // namespace molvan::test
