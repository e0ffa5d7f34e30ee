#pragma once

#include "events/EventData.h"
#include "events/EventPlayback.h"
#include "events/EventType.h"
#include "events/EventTypeData.h"
#include "molvan/Error.h"
#include "platform/dispatch/Dispatch.h"

#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace molvan {

// The process-wide event bus: every part of the checkout fires and hears its notices here.
//
// Each kind has a history (every record fired, oldest first) and a table of listeners by id. `fire`
// stores the record, calls the kind's listeners in the order they were registered, then runs the
// optional block, all on the main thread and before it returns; a caller on another thread waits until
// the main thread has done all three (so it must never be a thread the main thread is waiting for).
// `listen` stores a listener under an id (replacing one stored under the same id for that kind, which
// keeps its place in the order) and replays the kind's history to it by its playback mode before it
// returns.
//
//   Events::listen(EventType::onError, "Checkout Error", EventPlayback::lastSuccessful,
//       [](const EventTypeData& data, const ErrorPtr&) {
//           if (const auto* e = data.get<EventTypeData::onError>())
//               report(e->error);
//       });
//   Events::fire(EventTypeData::onError{makeError("boom")});
//
// Re-entrancy: a delivery walks the listener table as it was when the delivery started, and a replay
// walks the history as it was when `listen` started, so listeners may fire, listen or clear from inside
// a listener. A nested fire is stored, delivered and followed by its block before the outer delivery
// moves on. A listener removed or replaced during a delivery of its kind is still called by it; one
// added during the delivery is not (it gets the event through its own replay instead).
//
// The bus keeps one listener of its own, "Events: Shutdown SDK" on sdkShutdown, which empties every
// history, so what is built after a checkout ended replays nothing of it. It is registered on a turn of
// the main queue after the bus is first used, and survives clearEventListeners() and the configuration
// reset; only clearEventListener() with its exact id removes it.
//
// Listeners must not throw. The bus holds each listener strongly until it is removed or replaced; a
// listener that must not keep its owner alive captures it weakly.
class Events final {
public:
    using Listener = std::function<void(const EventTypeData& data, const ErrorPtr& error)>;
    using Block = std::function<void()>;
    using Record = EventData<EventTypeData>;

    // The id of the bus's own sdkShutdown listener.
    static constexpr std::string_view shutdownListenerId = "Events: Shutdown SDK";

    // Stores the event under its payload's kind, delivers it to every listener of that kind, then runs
    // `block` (also when the kind has no listener). A passed error is data: it is stored and delivered
    // with the payload and decides which replays include the record.
    static void fire(EventTypeData data, ErrorPtr error, Block block = nullptr);
    // The same without an error or a block: what nearly every caller fires, so it builds neither.
    static void fire(EventTypeData data);
    // The same for a payload's case, as in Events::fire(EventTypeData::logout{}). On the main thread the
    // record is built straight from the case where it is stored, so the payload is never moved.
    template<typename C>
        requires EventTypeData::isCase<std::remove_cvref_t<C>>
    static void fire(C&& value)
    {
        if (!dispatch::isMainThread()) [[unlikely]] {
            fire(EventTypeData(std::forward<C>(value)));
            return;
        }
        constexpr EventType kind = std::remove_cvref_t<C>::kind;
        Events& bus = shared();
        const Record& record = bus.m_eventData[ordinal(kind)].push(kind, ErrorPtr(), std::forward<C>(value));
        bus.deliverStored(kind, record, nullptr);
    }

    // Stores `listener` under `id` in the table of `kind`, then replays recorded events of that kind to
    // it by `playback`. An empty listener is ignored. Called off the main thread, the registration and
    // the replay run on the main thread while the caller waits, since the tables belong to it.
    static void listen(EventType kind, std::string id, EventPlayback playback, Listener listener);

    // The same for one case C, handing the listener the case's values: the kind comes from C.
    //   Events::listenFor<EventTypeData::FISelected>("CTA", EventPlayback::lastSuccessful,
    //       [](const EventTypeData::FISelected& selected, const ErrorPtr&) { ... });
    template<typename C, typename F>
        requires EventTypeData::isCase<C> && std::is_invocable_v<F&, const C&, const ErrorPtr&>
    static void listenFor(std::string id, EventPlayback playback, F listener)
    {
        listen(C::kind, std::move(id), playback,
            [fn = std::move(listener)](const EventTypeData& data, const ErrorPtr& error) mutable {
                if (const C* value = data.get<C>())
                    fn(*value, error);
            });
    }

    // Empties the history of every kind.
    static void clearEventData();
    // Empties the listener table of every kind, except the bus's own listener.
    static void clearEventListeners();
    // Removes the listener stored under `id` from the table of every kind.
    static void clearEventListener(std::string_view id);
    // What a new configuration does to the bus: clearEventData(), then clearEventListeners(). The
    // previous checkout's events and listeners are gone; the bus's own listener stays.
    static void resetForConfiguration();

    // Diagnostics, mostly for tests: the number of records in a kind's history, and a kind's listener
    // ids in delivery order.
    [[nodiscard]] static std::size_t storedEventCount(EventType kind);
    [[nodiscard]] static std::vector<std::string> listenerIds(EventType kind);

    Events(const Events&) = delete;
    Events& operator=(const Events&) = delete;

private:
    struct Entry {
        std::string id;
        std::shared_ptr<const Listener> listener;
        bool own = false;
    };
    using Table = std::vector<Entry>;

    // A kind's history: records in chunks of fixed capacity, so a record never moves once stored. A
    // delivery hands its listeners a reference into it while they may fire more events of the same kind,
    // and storing one costs no allocation but once per chunk. The history builds each record straight
    // into the next free slot and destroys its records when it is cleared or destroyed; a moved-from
    // history is empty.
    class History final {
    public:
        static constexpr std::size_t chunkSize = 64;

        History() = default;
        ~History() { clear(); }
        History(History&& other) noexcept;
        History& operator=(History&&) = delete;
        History(const History&) = delete;
        History& operator=(const History&) = delete;

        [[nodiscard]] std::size_t size() const { return m_size; }
        [[nodiscard]] bool empty() const { return m_size == 0; }
        [[nodiscard]] const Record& operator[](std::size_t i) const { return *m_chunks[i / chunkSize]->at(i % chunkSize); }
        template<typename... Payload>
        const Record& push(EventType kind, ErrorPtr&& error, Payload&&... payload)
        {
            if (m_freeInChunk == 0) [[unlikely]]
                startChunk();
            const Record* record = ::new (m_next) Record(std::in_place, kind, std::move(error), std::forward<Payload>(payload)...);
            m_next += sizeof(Record);
            --m_freeInChunk;
            ++m_size;
            return *record;
        }
        // Destroys the records and keeps the chunks for the records to come.
        void clear();

    private:
        // Room for chunkSize records; which slots hold one, only the history knows.
        struct Chunk {
            alignas(Record) std::byte bytes[chunkSize * sizeof(Record)];
            [[nodiscard]] std::byte* slot(std::size_t i) { return bytes + i * sizeof(Record); }
            [[nodiscard]] const Record* at(std::size_t i) const { return std::launder(reinterpret_cast<const Record*>(bytes + i * sizeof(Record))); }
            [[nodiscard]] Record* at(std::size_t i) { return std::launder(reinterpret_cast<Record*>(slot(i))); }
        };
        // Points the next push at the first slot after the records, in a chunk kept from before or a new one.
        void startChunk();

        std::vector<std::unique_ptr<Chunk>> m_chunks;
        std::size_t m_size = 0;
        std::byte* m_next = nullptr;
        std::size_t m_freeInChunk = 0;
    };

    // Walks in progress (deliveries and replays, nested ones included). While there is one, a table or a
    // history is never changed in place: the change goes to a copy and the old one is kept until the
    // last walk ends, so every walk sees what was there when it started. All of this is main-thread work,
    // so a plain counter is exact.
    class WalkGuard final {
    public:
        explicit WalkGuard(Events& bus)
            : m_bus(bus)
        {
            ++m_bus.m_walks;
        }
        ~WalkGuard() { m_bus.endWalk(); }
        WalkGuard(const WalkGuard&) = delete;
        WalkGuard& operator=(const WalkGuard&) = delete;

    private:
        Events& m_bus;
    };

    Events();
    static Events& shared()
    {
        // Created once, even when threads race for it, and never destroyed: listeners may still fire
        // while statics are torn down at exit.
        static Events* const instance = new Events;
        return *instance;
    }

    void store(EventType kind, std::string id, std::shared_ptr<const Listener> listener, bool own);
    void deliver(EventTypeData&& data, ErrorPtr&& error, const Block* block);
    // Hands a record just stored to the kind's listeners, then runs the block.
    void deliverStored(EventType kind, const Record& record, const Block* block)
    {
        WalkGuard walk(*this);
        // The table as it is now; changes made by the listeners go to a copy (see writable).
        const Table& snapshot = *m_listeners[ordinal(kind)];
        for (const Entry& entry : snapshot)
            (*entry.listener)(*record.data, record.error);
        if (block)
            (*block)();
    }
    void replay(EventType kind, EventPlayback playback, const Listener& listener);
    void emptyHistories();
    void emptyTables();
    void remove(std::string_view id);
    void registerOwnListener();
    Table& writable(std::shared_ptr<Table>& table);
    void endWalk()
    {
        if (--m_walks == 0 && m_holdsRetired) [[unlikely]]
            releaseRetired();
    }
    void releaseRetired();

    std::array<std::shared_ptr<Table>, eventTypeCount> m_listeners;
    std::array<History, eventTypeCount> m_eventData;
    int m_walks = 0;
    std::vector<std::shared_ptr<Table>> m_retiredTables;
    std::vector<History> m_retiredHistories;
    // Whether either list above holds anything, read at the end of every walk.
    bool m_holdsRetired = false;
};

} // namespace molvan
