#include "platform/dispatch/Dispatch.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>
#include <QThreadPool>

namespace molvan::dispatch {

const Queue& Queue::main()
{
    static const Queue queue(true);
    return queue;
}

const Queue& Queue::global(Qos)
{
    static const Queue queue(false);
    return queue;
}

void Queue::async(std::function<void()> fn) const
{
    if (m_main) {
        onMain(std::move(fn), Turn::later);
        return;
    }
    QThreadPool::globalInstance()->start(std::move(fn));
}

void Queue::asyncAfter(platform::Duration delay, std::function<void()> fn) const
{
    if (m_main) {
        platform::Scheduler::current().schedule(delay, std::move(fn));
        return;
    }
    platform::Scheduler::current().schedule(delay, [fn = std::move(fn)]() mutable {
        QThreadPool::globalInstance()->start(std::move(fn));
    });
}

bool detail::answerMainThread(const QCoreApplication* app)
{
    if (!app)
        return false;
    MainThreadAnswer& answer = mainThreadAnswer;
    answer.onMain = QThread::currentThread() == app->thread();
    answer.app = app;
    return answer.onMain;
}

void onMain(std::function<void()> fn, Turn turn)
{
    if (!fn)
        return;
    if (turn != Turn::later && isMainThread()) {
        fn();
        return;
    }
    auto* app = QCoreApplication::instance();
    if (!app)
        return; // no event loop: nothing would ever run it
    if (turn == Turn::wait)
        QMetaObject::invokeMethod(app, std::move(fn), Qt::BlockingQueuedConnection);
    else
        QMetaObject::invokeMethod(app, std::move(fn), Qt::QueuedConnection);
}

} // namespace molvan::dispatch
