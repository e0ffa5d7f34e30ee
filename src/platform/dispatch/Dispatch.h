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

// Runs `fn` on the main queue on a later turn of the event loop.
void mainAsync(std::function<void()> fn);

// Runs `fn` at once when called on the main thread, otherwise on the main queue's next turn without
// waiting for it: what arrives from another thread keeps its order, and work already on the main thread
// is not put off. An empty `fn` does nothing.
void onMain(std::function<void()> fn);

// Runs `fn` at once when called on the main thread, otherwise waits until the main queue has run it.
// Never call it from a thread the main thread is waiting for.
void mainSync(const std::function<void()>& fn);

} // namespace molvan::dispatch
