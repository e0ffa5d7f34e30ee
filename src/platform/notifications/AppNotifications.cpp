#include "platform/notifications/AppNotifications.h"

#include <QGuiApplication>

#include <map>
#include <mutex>
#include <vector>

namespace molvan::platform {

namespace {

struct Entry {
    AppNotification name;
    std::function<void()> observer;
};

struct Center {
    std::mutex mutex;
    std::map<AppNotifications::ObserverId, Entry> observers;
    AppNotifications::ObserverId nextId = 1;
    bool hooked = false;
    Qt::ApplicationState lastState = Qt::ApplicationInactive;
};

Center& center()
{
    static Center c;
    return c;
}

void onStateChanged(Qt::ApplicationState state)
{
    Qt::ApplicationState previous;
    {
        auto& c = center();
        std::lock_guard lock(c.mutex);
        previous = c.lastState;
        c.lastState = state;
    }
    if (state == previous)
        return;
    if (state == Qt::ApplicationActive)
        AppNotifications::post(AppNotification::didBecomeActive);
    else if (previous == Qt::ApplicationActive)
        AppNotifications::post(AppNotification::willResignActive);
}

// Hooks the platform's state changes once, on the application object's thread.
void hookPlatform(Center& c)
{
    if (c.hooked)
        return;
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!app)
        return;
    c.hooked = true;
    c.lastState = QGuiApplication::applicationState();
    QObject::connect(app, &QGuiApplication::applicationStateChanged, app, &onStateChanged);
}

} // namespace

AppNotifications::ObserverId AppNotifications::addObserver(AppNotification name, std::function<void()> observer)
{
    auto& c = center();
    std::lock_guard lock(c.mutex);
    hookPlatform(c);
    const auto id = c.nextId++;
    c.observers.emplace(id, Entry { name, std::move(observer) });
    return id;
}

void AppNotifications::removeObserver(ObserverId id)
{
    auto& c = center();
    std::lock_guard lock(c.mutex);
    c.observers.erase(id);
}

void AppNotifications::post(AppNotification name)
{
    auto& c = center();
    std::vector<ObserverId> ids;
    {
        std::lock_guard lock(c.mutex);
        for (const auto& [id, entry] : c.observers)
            if (entry.name == name)
                ids.push_back(id);
    }
    for (auto id : ids) {
        std::function<void()> fn;
        {
            std::lock_guard lock(c.mutex);
            auto it = c.observers.find(id);
            if (it == c.observers.end())
                continue;
            fn = it->second.observer;
        }
        if (fn)
            fn();
    }
}

} // namespace molvan::platform
