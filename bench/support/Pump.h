// Event-loop spinning for the benchmarks that run a whole checkout against the sandbox.
#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <chrono>

namespace bench {

// Spins the event loop until `done` holds; false after `bound`, so a broken flow ends the benchmark
// with an error instead of hanging it.
template<typename F>
bool pumpUntil(F done, std::chrono::milliseconds bound = std::chrono::seconds(20))
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > bound.count())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// Runs the event loop for `length`, whatever happens. The thread sleeps while no event is due, so the
// CPU time of a stretch counts only the work done in it (what the page-change benchmark measures).
inline void pumpFor(std::chrono::milliseconds length)
{
    QEventLoop loop;
    QTimer::singleShot(length, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace bench
