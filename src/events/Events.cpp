#include "events/Events.h"

#include "platform/dispatch/Dispatch.h"

#include <algorithm>
#include <functional>
#include <utility>

namespace molvan {

namespace {

// Makes `shared` safe to change: if a walk in progress still holds it, the change goes to a copy and
// the walk keeps the old one. All of this runs on the main thread, so the count is exact.
template<typename T>
T& writable(std::shared_ptr<T>& shared)
{
    if (shared.use_count() != 1)
        shared = std::make_shared<T>(*shared);
    return *shared;
}

// The tables belong to the main thread; work asked for elsewhere is brought there and waited for. On
// the main thread the work runs directly, without wrapping it in a std::function (an allocation per fire).
template<typename F>
void onMain(F&& work)
{
    if (dispatch::isMainThread())
        work();
    else
        dispatch::mainSync(std::function<void()>(std::ref(work)));
}

} // namespace

Events::Events()
{
    for (EventType kind : allEventTypes) {
        m_listeners[ordinal(kind)] = std::make_shared<Table>();
        m_eventData[ordinal(kind)] = std::make_shared<History>();
    }
    // Queued rather than done here: the bus may be created from any thread, and the registration must
    // run where the tables live.
    dispatch::mainAsync([this] { registerOwnListener(); });
}

Events& Events::shared()
{
    // Created once, even when threads race for it, and never destroyed: listeners may still fire while
    // statics are torn down at exit.
    static Events* const instance = new Events;
    return *instance;
}

void Events::registerOwnListener()
{
    store(EventType::sdkShutdown, std::string(shutdownListenerId),
        std::make_shared<const Listener>([this](const EventTypeData&, const ErrorPtr&) { emptyHistories(); }),
        true);
    const auto& own = m_listeners[ordinal(EventType::sdkShutdown)];
    auto it = std::find_if(own->begin(), own->end(), [](const Entry& e) { return e.own; });
    if (it != own->end()) {
        const auto listener = it->listener;
        replay(EventType::sdkShutdown, EventPlayback::lastSuccessful, *listener);
    }
}

void Events::fire(EventTypeData data, ErrorPtr error, Block block)
{
    const EventType kind = data.type();
    auto record = std::make_shared<const Record>(kind, std::move(data), std::move(error));
    Events& bus = shared();
    onMain([&] { bus.deliver(record, block); });
}

void Events::deliver(const std::shared_ptr<const Record>& record, const Block& block)
{
    const auto index = ordinal(record->type);
    writable(m_eventData[index]).push_back(record);

    // The table as it is now; changes made by the listeners go to a copy.
    const std::shared_ptr<Table> snapshot = m_listeners[index];
    if (record->data) {
        for (const Entry& entry : *snapshot)
            (*entry.listener)(*record->data, record->error);
    }
    if (block)
        block();
}

void Events::listen(EventType kind, std::string id, EventPlayback playback, Listener listener)
{
    if (!listener)
        return;
    auto stored = std::make_shared<const Listener>(std::move(listener));
    Events& bus = shared();
    onMain([&] {
        bus.store(kind, std::move(id), stored, false);
        bus.replay(kind, playback, *stored);
    });
}

void Events::store(EventType kind, std::string id, std::shared_ptr<const Listener> listener, bool own)
{
    Table& table = writable(m_listeners[ordinal(kind)]);
    auto it = std::find_if(table.begin(), table.end(), [&](const Entry& e) { return e.id == id; });
    if (it != table.end()) {
        // Replacing keeps the place in the delivery order: a newer instance of a registering object takes
        // over its predecessor's turn.
        it->listener = std::move(listener);
        it->own = own;
        return;
    }
    table.push_back(Entry{std::move(id), std::move(listener), own});
}

void Events::replay(EventType kind, EventPlayback playback, const Listener& listener) const
{
    // The history as it is now; events fired during the replay reach the listener live instead.
    const std::shared_ptr<History> snapshot = m_eventData[ordinal(kind)];
    const History& history = *snapshot;
    auto hand = [&](const Record& record) {
        if (record.data)
            listener(*record.data, record.error);
    };
    switch (playback) {
    case EventPlayback::all:
        for (const auto& record : history)
            hand(*record);
        break;
    case EventPlayback::last:
        if (!history.empty())
            hand(*history.back());
        break;
    case EventPlayback::successful:
        for (const auto& record : history) {
            if (record->isSuccessful())
                hand(*record);
        }
        break;
    case EventPlayback::lastSuccessful: {
        auto it = std::find_if(history.rbegin(), history.rend(), [](const auto& r) { return r->isSuccessful(); });
        if (it != history.rend())
            hand(**it);
        break;
    }
    case EventPlayback::failures:
        for (const auto& record : history) {
            if (!record->isSuccessful())
                hand(*record);
        }
        break;
    case EventPlayback::none:
        break;
    }
}

void Events::emptyHistories()
{
    for (auto& history : m_eventData) {
        if (history.use_count() == 1)
            history->clear();
        else
            history = std::make_shared<History>();
    }
}

void Events::emptyTables()
{
    for (auto& table : m_listeners) {
        const bool holdsOwn = std::any_of(table->begin(), table->end(), [](const Entry& e) { return e.own; });
        if (!holdsOwn && table->empty())
            continue;
        Table kept;
        if (holdsOwn)
            std::copy_if(table->begin(), table->end(), std::back_inserter(kept), [](const Entry& e) { return e.own; });
        table = std::make_shared<Table>(std::move(kept));
    }
}

void Events::remove(std::string_view id)
{
    for (auto& table : m_listeners) {
        auto matches = [&](const Entry& e) { return e.id == id; };
        if (std::none_of(table->begin(), table->end(), matches))
            continue;
        std::erase_if(writable(table), matches);
    }
}

void Events::clearEventData()
{
    Events& bus = shared();
    onMain([&] { bus.emptyHistories(); });
}

void Events::clearEventListeners()
{
    Events& bus = shared();
    onMain([&] { bus.emptyTables(); });
}

void Events::clearEventListener(std::string_view id)
{
    Events& bus = shared();
    onMain([&] { bus.remove(id); });
}

void Events::resetForConfiguration()
{
    Events& bus = shared();
    onMain([&] {
        bus.emptyHistories();
        bus.emptyTables();
    });
}

std::size_t Events::storedEventCount(EventType kind)
{
    Events& bus = shared();
    std::size_t count = 0;
    onMain([&] { count = bus.m_eventData[ordinal(kind)]->size(); });
    return count;
}

std::vector<std::string> Events::listenerIds(EventType kind)
{
    Events& bus = shared();
    std::vector<std::string> ids;
    onMain([&] {
        for (const Entry& entry : *bus.m_listeners[ordinal(kind)])
            ids.push_back(entry.id);
    });
    return ids;
}

} // namespace molvan
