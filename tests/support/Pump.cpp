#include "support/Pump.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

namespace molvan::test {

bool pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds bound)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > bound.count())
            return done();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QCoreApplication::sendPostedEvents(nullptr, 0);
        QThread::yieldCurrentThread();
    }
    return true;
}

void pumpEvents(int turns)
{
    for (int i = 0; i < turns; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, 0);
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
}

} // namespace molvan::test
