#pragma once

#include "platform/dispatch/Scheduler.h"

#include <QCoreApplication>

#include <functional>

namespace molvan::dispatch {

// Quality-of-service classes of the global queues. They all share one thread pool here; the class only
// documents intent.
enum class Qos { userInteractive, userInitiated, defaultQos, utility, background };

// A queue with identity, so code can ask "am I already on the queue I was given?".
//
//   Queue::main().async([] { updateUi(); });
//   Queue::global(Qos::userInitiated).async([] { heavyWork(); });
class Queue {
public:
    [[nodiscard]] static const Queue& main();
    [[nodiscard]] static const Queue& global(Qos qos = Qos::defaultQos);

    [[nodiscard]] bool isMain() const { return m_main; }
    void async(std::function<void()> fn) const;
    // Runs on this queue after `delay`, through the installed scheduler (virtual time in tests).
    void asyncAfter(platform::Duration delay, std::function<void()> fn) const;

    bool operator==(const Queue& other) const { return this == &other; }

private:
    explicit Queue(bool isMain) : m_main(isMain) {}
    bool m_main;
};

namespace detail {
// Each thread's answer to isMainThread, kept for the application object it was worked out for.
struct MainThreadAnswer {
    const QCoreApplication* app = nullptr;
    bool onMain = false;
};
inline thread_local MainThreadAnswer mainThreadAnswer;
[[nodiscard]] bool answerMainThread(const QCoreApplication* app);
} // namespace detail

// Whether this is the thread of the application object; false without one. Asked on every event fired,
// so each thread works it out once per application object and keeps the answer.
[[nodiscard]] inline bool isMainThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    const detail::MainThreadAnswer& answer = detail::mainThreadAnswer;
    if (answer.app == app && app) [[likely]]
        return answer.onMain;
    return detail::answerMainThread(app);
}

// When work handed to the main thread runs.
enum class Turn {
    // At once when called on the main thread; from another thread on the main queue's next turn,
    // without waiting for it: what arrives from another thread keeps its order, and work already on the
    // main thread is not put off.
    soonest,
    // Always on a later turn of the main queue, even when called there: the caller's turn ends first (a
    // completion never runs inside the call that asked for it). This is the zero-delay "later": a real
    // delay is a timer of the installed Scheduler (Queue::asyncAfter, Timer), which tests run in virtual
    // time; this is not, and runs when the event loop next turns.
    later,
    // At once on the main thread; from another thread, waits until the main queue has run it. Never
    // from a thread the main thread is waiting for.
    wait,
};

// The one way onto the main thread: everything that reaches it (an answer from the network's thread, a
// completion put off to a later turn, a question another thread waits on) goes through here, in one hop.
// An empty `fn` does nothing; without an application object nothing runs (there is no event loop).
//
//   dispatch::onMain([] { updateUi(); });                                  // at once on the main thread
//   dispatch::onMain([done] { done(result); }, dispatch::Turn::later);     // never inside this call
//   dispatch::onMain([&] { value = readTable(); }, dispatch::Turn::wait);  // from a worker thread
void onMain(std::function<void()> fn, Turn turn = Turn::soonest);

} // namespace molvan::dispatch
