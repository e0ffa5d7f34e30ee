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
        mainAsync(std::move(fn));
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

void mainAsync(std::function<void()> fn)
{
    auto* app = QCoreApplication::instance();
    if (!app)
        return; // no event loop: nothing would ever run it
    QMetaObject::invokeMethod(app, std::move(fn), Qt::QueuedConnection);
}

void onMain(std::function<void()> fn)
{
    if (!fn)
        return;
    if (isMainThread())
        fn();
    else
        mainAsync(std::move(fn));
}

void mainSync(const std::function<void()>& fn)
{
    if (isMainThread()) {
        fn();
        return;
    }
    auto* app = QCoreApplication::instance();
    if (!app)
        return;
    QMetaObject::invokeMethod(app, [&fn] { fn(); }, Qt::BlockingQueuedConnection);
}

} // namespace molvan::dispatch
