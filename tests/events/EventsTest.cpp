#include "events/Events.h"
#include "platform/dispatch/Dispatch.h"
#include "support/BusSpy.h"
#include "support/Pump.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace molvan;

namespace {

using D = EventTypeData;
using Log = std::vector<std::string>;

// Button-text events make histories whose records are easy to tell apart: the text names the event.
void fireText(const std::string& text, ErrorPtr error = nullptr)
{
    Events::fire(D::setNewButtonText{text}, std::move(error));
}

// "A" for a record fired without an error, "A!" for one fired with an error.
Events::Listener recordText(Log& log, std::string prefix = {})
{
    return [&log, prefix](const EventTypeData& data, const ErrorPtr& error) {
        const auto* text = data.get<D::setNewButtonText>();
        log.push_back(prefix + (text ? text->text : "?") + (error ? "!" : ""));
    };
}

Events::Listener recordName(Log& log, std::string name)
{
    return [&log, name](const EventTypeData&, const ErrorPtr&) { log.push_back(name); };
}

bool contains(const std::vector<std::string>& ids, std::string_view id)
{
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

class EventsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Events::resetForConfiguration();
        // The bus registers its own shutdown listener on a later turn of the main queue.
        test::pumpEvents();
        ASSERT_TRUE(contains(Events::listenerIds(EventType::sdkShutdown), Events::shutdownListenerId));
    }
    void TearDown() override { Events::resetForConfiguration(); }
};

} // namespace

TEST_F(EventsTest, ListenReplaysTheHistoryByPlaybackMode)
{
    // Successes and failures mixed; the last success is followed by failures it must not be hidden by.
    fireText("A");
    fireText("B", makeError("b"));
    fireText("C");
    fireText("D", makeError("d"));
    fireText("E", makeError("e"));

    struct Case {
        EventPlayback playback;
        Log replayed;
    };
    const Case cases[] = {
        {EventPlayback::all, {"A", "B!", "C", "D!", "E!"}},
        {EventPlayback::last, {"E!"}},
        {EventPlayback::successful, {"A", "C"}},
        {EventPlayback::lastSuccessful, {"C"}},
        {EventPlayback::failures, {"B!", "D!", "E!"}},
        {EventPlayback::none, {}},
    };
    for (const auto& c : cases) {
        Log log;
        Events::listen(EventType::setNewButtonText, "replay", c.playback, recordText(log));
        EXPECT_EQ(log, c.replayed) << rawValue(c.playback);
    }
    // Replay reads the history without consuming it, and only the kind's own history.
    EXPECT_EQ(Events::storedEventCount(EventType::setNewButtonText), 5u);
    for (EventPlayback playback : allEventPlaybacks) {
        Log log;
        Events::listen(EventType::webviewBackButtonTapped, "other kind", playback, recordText(log));
        EXPECT_TRUE(log.empty()) << rawValue(playback);
    }

    // Once the history is emptied no mode replays anything.
    Events::clearEventData();
    for (EventPlayback playback : allEventPlaybacks) {
        Log log;
        Events::listen(EventType::setNewButtonText, "after clear", playback, recordText(log));
        EXPECT_TRUE(log.empty()) << rawValue(playback);
    }
}

TEST_F(EventsTest, FireStoresThenDeliversThenRunsTheBlock)
{
    Log log;
    Events::listen(EventType::setNewButtonText, "first", EventPlayback::none, [&](const EventTypeData&, const ErrorPtr&) {
        log.push_back("listener sees " + std::to_string(Events::storedEventCount(EventType::setNewButtonText)));
    });
    Events::fire(D::setNewButtonText{"Pay"}, nullptr, [&] { log.push_back("block"); });
    EXPECT_EQ(log, (Log{"listener sees 1", "block"}));

    // Without a listener the record is still stored and the block still runs.
    bool blockRan = false;
    Events::fire(D::toggleCartDetailsView{}, nullptr, [&] { blockRan = true; });
    EXPECT_TRUE(blockRan);
    EXPECT_EQ(Events::storedEventCount(EventType::toggleCartDetailsView), 1u);
}

TEST_F(EventsTest, FireFromAWorkerIsDeliveredOnTheMainThreadBeforeItReturns)
{
    std::atomic<bool> listenerOnMain{false};
    std::atomic<bool> blockOnMain{false};
    std::atomic<int> order{0};
    std::atomic<int> listenerAt{-1};
    std::atomic<int> blockAt{-1};
    Events::listen(EventType::onError, "Checkout Error", EventPlayback::lastSuccessful,
        [&](const EventTypeData& data, const ErrorPtr&) {
            if (data.get<D::onError>()) {
                listenerOnMain = dispatch::isMainThread();
                listenerAt = order++;
            }
        });

    std::atomic<bool> returned{false};
    std::atomic<int> seenOnReturn{-1};
    std::thread worker([&] {
        Events::fire(D::onError{makeError("network down")}, nullptr, [&] {
            blockOnMain = dispatch::isMainThread();
            blockAt = order++;
        });
        seenOnReturn = order.load();
        returned = true;
    });
    ASSERT_TRUE(test::pumpUntil([&] { return returned.load(); }));
    worker.join();

    EXPECT_TRUE(listenerOnMain);
    EXPECT_TRUE(blockOnMain);
    EXPECT_EQ(listenerAt, 0);
    EXPECT_EQ(blockAt, 1);
    EXPECT_EQ(seenOnReturn, 2); // both had run when fire returned
    EXPECT_EQ(Events::storedEventCount(EventType::onError), 1u);
}

TEST_F(EventsTest, ListenFromAWorkerRegistersAndReplaysOnTheMainThread)
{
    fireText("A");
    std::atomic<bool> replayedOnMain{false};
    std::atomic<bool> replayedBeforeReturn{false};
    std::atomic<bool> returned{false};
    std::thread worker([&] {
        Events::listen(EventType::setNewButtonText, "worker", EventPlayback::last,
            [&](const EventTypeData&, const ErrorPtr&) { replayedOnMain = dispatch::isMainThread(); });
        replayedBeforeReturn = replayedOnMain.load();
        returned = true;
    });
    ASSERT_TRUE(test::pumpUntil([&] { return returned.load(); }));
    worker.join();
    EXPECT_TRUE(replayedBeforeReturn);
    EXPECT_TRUE(contains(Events::listenerIds(EventType::setNewButtonText), "worker"));
}

TEST_F(EventsTest, ListenersAreCalledInRegistrationOrder)
{
    // Ids chosen so that neither their alphabetical nor their hash order is the registration order.
    const std::vector<std::string> ids = {"zeta", "Approve Payment", "alpha", "MolvanCheckoutInternal.State", "m", "0"};
    Log log;
    for (const auto& id : ids)
        Events::listen(EventType::gqlPayload, id, EventPlayback::lastSuccessful, recordName(log, id));
    Events::fire(D::gqlPayload{std::unexpected(makeError("offline"))});
    EXPECT_EQ(log, ids);
    EXPECT_EQ(Events::listenerIds(EventType::gqlPayload), ids);
}

TEST_F(EventsTest, SameIdReplacesTheListenerInItsPlace)
{
    fireText("A");
    Log log;
    Events::listen(EventType::setNewButtonText, "VM", EventPlayback::lastSuccessful, recordText(log, "old:"));
    Events::listen(EventType::setNewButtonText, "other", EventPlayback::none, recordText(log, "other:"));
    // The replacement gets its own replay when it is made.
    Events::listen(EventType::setNewButtonText, "VM", EventPlayback::lastSuccessful, recordText(log, "new:"));
    EXPECT_EQ(log, (Log{"old:A", "new:A"}));

    log.clear();
    fireText("B");
    EXPECT_EQ(log, (Log{"new:B", "other:B"}));
    EXPECT_EQ(Events::listenerIds(EventType::setNewButtonText), (std::vector<std::string>{"VM", "other"}));
}

TEST_F(EventsTest, ClearEventListenerRemovesTheIdFromEveryKind)
{
    Log log;
    Events::listen(EventType::FISelected, "CTAButton", EventPlayback::none, recordName(log, "cta FISelected"));
    Events::listen(EventType::FICentered, "CTAButton", EventPlayback::none, recordName(log, "cta FICentered"));
    Events::listen(EventType::FISelected, "Preferred", EventPlayback::none, recordName(log, "preferred"));

    Events::clearEventListener("CTAButton");
    Events::clearEventListener("never registered");
    Events::fire(D::FISelected{0, nullptr});
    Events::fire(D::FICentered{1, nullptr});
    EXPECT_EQ(log, (Log{"preferred"}));
    EXPECT_TRUE(Events::listenerIds(EventType::FICentered).empty());
    // The bus's own listener is untouched by other ids.
    EXPECT_TRUE(contains(Events::listenerIds(EventType::sdkShutdown), Events::shutdownListenerId));
}

TEST_F(EventsTest, OwnShutdownListenerEmptiesEveryHistoryAndSurvivesClearing)
{
    Log log;
    Events::listen(EventType::sdkShutdown, "SDK", EventPlayback::lastSuccessful, recordName(log, "sdk"));
    Events::clearEventListeners();
    EXPECT_EQ(Events::listenerIds(EventType::sdkShutdown), (std::vector<std::string>{std::string(Events::shutdownListenerId)}));

    fireText("A");
    Events::fire(D::gqlPayload{std::unexpected(makeError("offline"))}, makeError("as data"));
    Events::fire(D::sdkShutdown{});
    EXPECT_TRUE(log.empty()); // cleared listeners stay gone
    // Every history is empty, the shutdown record itself included.
    for (EventType kind : allEventTypes)
        EXPECT_EQ(Events::storedEventCount(kind), 0u) << rawValue(kind);

    // The configuration reset leaves it in place too.
    fireText("B");
    Events::resetForConfiguration();
    EXPECT_EQ(Events::storedEventCount(EventType::setNewButtonText), 0u);
    EXPECT_TRUE(contains(Events::listenerIds(EventType::sdkShutdown), Events::shutdownListenerId));
}

TEST_F(EventsTest, ShutdownBlockSeesListenersFirstAndRegistersAgainstEmptyHistories)
{
    fireText("checkout 1");
    Events::fire(D::gqlPayload{std::unexpected(makeError("offline"))});

    Log log;
    // Every shutdown listener runs before the block...
    Events::listen(EventType::sdkShutdown, "SplitBalanceVM", EventPlayback::lastSuccessful,
        [&](const EventTypeData&, const ErrorPtr&) { log.push_back("listener"); });
    // ...and what the block creates replays nothing of it.
    Events::fire(D::sdkShutdown{}, nullptr, [&] {
        log.push_back("block");
        Events::listen(EventType::setNewButtonText, "new State", EventPlayback::lastSuccessful, recordText(log));
        Events::listen(EventType::gqlPayload, "new MutationState", EventPlayback::all, recordName(log, "payload"));
        Events::listen(EventType::sdkShutdown, "new SDK", EventPlayback::lastSuccessful, recordName(log, "shutdown"));
    });
    EXPECT_EQ(log, (Log{"listener", "block"}));

    fireText("checkout 2");
    EXPECT_EQ(log, (Log{"listener", "block", "checkout 2"}));
}

TEST_F(EventsTest, NestedFireCompletesBeforeTheNextListener)
{
    Log log;
    Events::listen(EventType::FISelected, "first", EventPlayback::none, [&](const EventTypeData&, const ErrorPtr&) {
        log.push_back("first in");
        Events::fire(D::setNewButtonText{"nested"}, nullptr, [&] { log.push_back("nested block"); });
        log.push_back("first out");
    });
    Events::listen(EventType::FISelected, "second", EventPlayback::none, recordName(log, "second"));
    Events::listen(EventType::setNewButtonText, "text", EventPlayback::none, recordText(log));

    Events::fire(D::FISelected{2, nullptr}, nullptr, [&] { log.push_back("outer block"); });
    EXPECT_EQ(log, (Log{"first in", "nested", "nested block", "first out", "second", "outer block"}));
}

TEST_F(EventsTest, DeliveryWalksTheTableAsItWasWhenItStarted)
{
    Log log;
    Events::listen(EventType::FISelected, "changer", EventPlayback::none, [&](const EventTypeData&, const ErrorPtr&) {
        log.push_back("changer");
        Events::clearEventListener("removed");
        Events::listen(EventType::FISelected, "added", EventPlayback::lastSuccessful, recordName(log, "added"));
        Events::clearEventListeners(); // as a new configuration would, mid-delivery
    });
    Events::listen(EventType::FISelected, "removed", EventPlayback::none, recordName(log, "removed"));
    Events::listen(EventType::FISelected, "kept", EventPlayback::none, recordName(log, "kept"));

    Events::fire(D::FISelected{0, nullptr});
    // The removed listener is still called by this delivery; the added one gets the event once, through
    // its replay, not again live.
    EXPECT_EQ(log, (Log{"changer", "added", "removed", "kept"}));

    log.clear();
    Events::fire(D::FISelected{1, nullptr});
    EXPECT_TRUE(log.empty());
}

TEST_F(EventsTest, EventsFiredDuringAReplayReachTheNewListenerLive)
{
    fireText("A");
    fireText("B");
    Log log;
    bool fired = false;
    Events::listen(EventType::setNewButtonText, "late", EventPlayback::all, [&](const EventTypeData& data, const ErrorPtr& e) {
        recordText(log)(data, e);
        if (!fired) {
            fired = true;
            fireText("live");
        }
    });
    // The replay goes on over the history as it was; the event fired meanwhile arrived live, once.
    EXPECT_EQ(log, (Log{"A", "live", "B"}));
    EXPECT_EQ(Events::storedEventCount(EventType::setNewButtonText), 3u);
}

TEST_F(EventsTest, RecordsStayValidWhileListenersFireMoreAndEmptyTheHistory)
{
    // A listener reads its payload after it has fired many more events of the same kind (the history
    // grows past several chunks) and after the history was emptied under it; a replay goes on over
    // records that a listener emptied. Under the address sanitizer any moved or freed record shows.
    Log log;
    int depth = 0;
    Events::listen(EventType::setNewButtonText, "reader", EventPlayback::none, [&](const EventTypeData& data, const ErrorPtr&) {
        const auto* text = data.get<D::setNewButtonText>();
        if (depth++ == 0) {
            for (int i = 0; i < 300; ++i)
                fireText("nested " + std::to_string(i));
            Events::clearEventData();
            log.push_back(text->text);
        }
        --depth;
    });
    fireText("outer");
    EXPECT_EQ(log, (Log{"outer"}));
    EXPECT_EQ(Events::storedEventCount(EventType::setNewButtonText), 0u);

    Events::clearEventListener("reader");
    for (const char* text : {"A", "B", "C"})
        fireText(text);
    Log replayed;
    bool refilling = false;
    Events::listen(EventType::setNewButtonText, "emptier", EventPlayback::all, [&](const EventTypeData& data, const ErrorPtr& e) {
        recordText(replayed)(data, e);
        if (refilling)
            return;
        refilling = true;
        Events::clearEventData();
        fireText("refill"); // reaches this listener live, once
        refilling = false;
    });
    EXPECT_EQ(replayed, (Log{"A", "refill", "B", "refill", "C", "refill"}));
}

TEST_F(EventsTest, EmptyingAHistoryReleasesWhatItsRecordsHold)
{
    // Records of a kind whose payload owns nothing are reused without their destructor, unless they hold
    // an error; records whose payload owns something are destroyed. Either way nothing they held
    // outlives the emptying, and a history emptied during a walk lets go once the walk is over.
    struct Case {
        const char* name;
        EventType kind;
        std::function<void(const ErrorPtr&)> fire;
    };
    const std::vector<Case> cases = {
        {"error beside a payload owning nothing", EventType::uiSetCardAsPreferred, [](const ErrorPtr& e) { Events::fire(D::uiSetCardAsPreferred{2}, e); }},
        {"error inside the payload", EventType::sdkApprovePayment, [](const ErrorPtr& e) { Events::fire(D::sdkApprovePayment{nullptr, e}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const bool duringAWalk : {false, true}) {
            std::weak_ptr<const Error> held;
            {
                ErrorPtr error = makeError("held");
                held = error;
                for (int i = 0; i < 70; ++i) // past a chunk's edge
                    c.fire(i == 65 ? error : nullptr);
            }
            ASSERT_FALSE(held.expired());
            if (!duringAWalk) {
                Events::clearEventData();
            } else {
                bool stillHeld = false;
                Events::fire(D::logout{}, nullptr, [&] {
                    Events::clearEventData();
                    stillHeld = !held.expired();
                });
                // The block runs inside the delivery's walk, which may still read the records.
                EXPECT_TRUE(stillHeld);
            }
            EXPECT_TRUE(held.expired());
            // The emptied history takes new records from its first slot on.
            c.fire(nullptr);
            EXPECT_EQ(Events::storedEventCount(c.kind), 1u);
            Events::clearEventData();
        }
    }
}

TEST_F(EventsTest, AListenerMayReplaceItselfWhileItRuns)
{
    // The running listener's captures must stay alive after its own table entry is replaced.
    fireText("A");
    Log log;
    auto name = std::make_shared<std::string>("self");
    auto replacing = [&log, name](const EventTypeData&, const ErrorPtr&) {
        Events::listen(EventType::setNewButtonText, "self", EventPlayback::none, recordName(log, "successor"));
        log.push_back(*name); // still valid: the bus keeps the running listener alive
    };
    Events::listen(EventType::setNewButtonText, "self", EventPlayback::last, replacing); // during replay
    Events::listen(EventType::setNewButtonText, "self", EventPlayback::none, replacing);
    name.reset();
    fireText("B"); // during delivery
    fireText("C");
    EXPECT_EQ(log, (Log{"self", "self", "successor"}));
}

TEST_F(EventsTest, ErrorIsDataDeliveredWithThePayload)
{
    const ErrorPtr declined = makeError("declined");
    std::vector<ErrorPtr> errors;
    Events::listenFor<D::sdkApprovePayment>("Approve Payment", EventPlayback::all,
        [&](const D::sdkApprovePayment& approval, const ErrorPtr& error) {
            errors.push_back(approval.error);
            errors.push_back(error);
        });
    Events::fire(D::sdkApprovePayment{nullptr, declined});
    Events::fire(D::sdkApprovePayment{nullptr, nullptr}, declined);
    ASSERT_EQ(errors.size(), 4u);
    EXPECT_EQ(errors[0], declined); // in the payload
    EXPECT_EQ(errors[1], nullptr);
    EXPECT_EQ(errors[2], nullptr);
    EXPECT_EQ(errors[3], declined); // passed to fire
}

TEST_F(EventsTest, BusSpyRecordsChosenKindsInOrder)
{
    test::BusSpy all;
    test::BusSpy some({EventType::openWeb, EventType::onError});
    Events::fire(D::onError{makeError("boom")});
    Events::fire(D::logout{});
    Events::fire(D::openWeb{});
    EXPECT_EQ(all.kinds(), (std::vector{EventType::onError, EventType::logout, EventType::openWeb}));
    EXPECT_EQ(some.kinds(), (std::vector{EventType::onError, EventType::openWeb}));
    ASSERT_NE(some.last<D::onError>(), nullptr);
    EXPECT_EQ(some.last<D::onError>()->error->description(), "boom");

    std::string gone;
    {
        test::BusSpy replaying({EventType::onError}, EventPlayback::lastSuccessful);
        EXPECT_EQ(replaying.count(EventType::onError), 1u);
        gone = replaying.id();
    }
    // A spy unregisters itself; the others keep listening.
    EXPECT_FALSE(contains(Events::listenerIds(EventType::onError), gone));
    EXPECT_TRUE(contains(Events::listenerIds(EventType::onError), some.id()));
}
