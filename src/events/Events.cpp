#include "events/Events.h"

#include "platform/dispatch/Dispatch.h"

#include <algorithm>
#include <array>
#include <functional>
#include <type_traits>
#include <utility>
#include <variant>

namespace molvan {

namespace {

// The tables belong to the main thread; work asked for elsewhere is brought there and waited for. On
// the main thread the work runs directly, without wrapping it in a std::function (an allocation per fire).
template<typename F>
void onMain(F&& work)
{
    if (dispatch::isMainThread())
        work();
    else
        dispatch::onMain(std::function<void()>(std::ref(work)), dispatch::Turn::wait);
}

} // namespace

namespace {

// Whether each kind's payload owns nothing a destructor would release, by EventType's order.
template<std::size_t... Kind>
constexpr std::array<bool, sizeof...(Kind)> payloadsOwningNothing(std::index_sequence<Kind...>)
{
    return {std::is_trivially_destructible_v<std::variant_alternative_t<Kind, EventTypeData::Value>>...};
}
constexpr auto ownsNothing = payloadsOwningNothing(std::make_index_sequence<eventTypeCount>());

} // namespace

Events::History::History(History&& other) noexcept
    : m_chunks(std::move(other.m_chunks))
    , m_size(std::exchange(other.m_size, 0))
    , m_next(std::exchange(other.m_next, nullptr))
    , m_freeInChunk(std::exchange(other.m_freeInChunk, 0))
{
    other.m_chunks.clear();
}

void Events::History::startChunk()
{
    // Only called when the last chunk in use is full (or none is), so the records end on a chunk's edge.
    const std::size_t index = m_size / chunkSize;
    if (index == m_chunks.size())
        m_chunks.push_back(std::make_unique_for_overwrite<Chunk>()); // its slots are built as records come
    m_next = m_chunks[index]->slot(0);
    m_freeInChunk = chunkSize;
}

void Events::History::clear()
{
    for (std::size_t c = 0, left = m_size; left > 0; ++c) {
        const std::size_t inChunk = std::min(left, chunkSize);
        Chunk& chunk = *m_chunks[c];
        for (std::size_t i = 0; i < inChunk; ++i) {
            Record* record = chunk.at(i);
            // A record that holds no error and a payload owning nothing has nothing to release: its slot
            // is simply reused, as the language allows for an object whose destructor has no effect
            // relied on.
            if (record->error || !ownsNothing[ordinal(record->type)])
                record->~Record();
        }
        left -= inChunk;
    }
    m_size = 0;
    m_next = nullptr;
    m_freeInChunk = 0;
}

void Events::releaseRetired()
{
    m_retiredTables.clear();
    m_retiredHistories.clear();
    m_holdsRetired = false;
}

Events::Table& Events::writable(std::shared_ptr<Table>& table)
{
    if (m_walks > 0) {
        // A walk may be reading this table: change a copy and keep the old one until the walks end.
        auto copy = std::make_shared<Table>(*table);
        m_retiredTables.push_back(std::exchange(table, std::move(copy)));
        m_holdsRetired = true;
    }
    return *table;
}

Events::Events()
{
    for (EventType kind : allEventTypes)
        m_listeners[ordinal(kind)] = std::make_shared<Table>();
    // Queued rather than done here: the bus may be created from any thread, and the registration must
    // run where the tables live.
    dispatch::onMain([this] { registerOwnListener(); }, dispatch::Turn::later);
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
    Events& bus = shared();
    onMain([&] { bus.deliver(std::move(data), std::move(error), block ? &block : nullptr); });
}

void Events::fire(EventTypeData data)
{
    Events& bus = shared();
    onMain([&] { bus.deliver(std::move(data), ErrorPtr(), nullptr); });
}

void Events::deliver(EventTypeData&& data, ErrorPtr&& error, const Block* block)
{
    const EventType kind = data.type();
    deliverStored(kind, m_eventData[ordinal(kind)].push(kind, std::move(error), std::move(data)), block);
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

void Events::replay(EventType kind, EventPlayback playback, const Listener& listener)
{
    if (playback == EventPlayback::none)
        return;
    // The history as it is now: its records keep their places (a clearing during the walk retires the
    // chunks instead of freeing them), and events fired during the replay reach the listener live.
    WalkGuard walk(*this);
    const History& history = m_eventData[ordinal(kind)];
    auto hand = [&](const Record& record) {
        if (record.data)
            listener(*record.data, record.error);
    };
    auto lastWhere = [&](auto&& wanted) -> const Record* {
        for (std::size_t i = history.size(); i > 0; --i) {
            if (wanted(history[i - 1]))
                return &history[i - 1];
        }
        return nullptr;
    };
    // Several records: their addresses first, since a listener may empty the history as it runs.
    auto handEach = [&](auto&& wanted) {
        std::vector<const Record*> records;
        for (std::size_t i = 0; i < history.size(); ++i) {
            if (wanted(history[i]))
                records.push_back(&history[i]);
        }
        for (const Record* record : records)
            hand(*record);
    };
    switch (playback) {
    case EventPlayback::all:
        handEach([](const Record&) { return true; });
        break;
    case EventPlayback::last:
        if (const Record* record = lastWhere([](const Record&) { return true; }))
            hand(*record);
        break;
    case EventPlayback::successful:
        handEach([](const Record& r) { return r.isSuccessful(); });
        break;
    case EventPlayback::lastSuccessful:
        if (const Record* record = lastWhere([](const Record& r) { return r.isSuccessful(); }))
            hand(*record);
        break;
    case EventPlayback::failures:
        handEach([](const Record& r) { return !r.isSuccessful(); });
        break;
    case EventPlayback::none:
        break;
    }
}

void Events::emptyHistories()
{
    for (History& history : m_eventData) {
        if (history.empty())
            continue;
        if (m_walks > 0) {
            m_retiredHistories.push_back(std::move(history)); // a walk may still read these records
            m_holdsRetired = true;
        } else {
            history.clear();
        }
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
        if (m_walks > 0) {
            m_retiredTables.push_back(std::move(table));
            m_holdsRetired = true;
        }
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
    onMain([&] { count = bus.m_eventData[ordinal(kind)].size(); });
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
