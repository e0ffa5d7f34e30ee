#pragma once

#include <cstdint>
#include <functional>

namespace molvan::platform {

// App activation notices, as the checkout observes them: the app became active (the engine checks its
// session timer), the app is about to resign active (the sheet records that the app went to the
// background). Fed by QGuiApplication::applicationStateChanged; tests post them directly.
//
//   auto id = AppNotifications::addObserver(AppNotification::didBecomeActive, [] { checkSession(); });
//   AppNotifications::post(AppNotification::didBecomeActive);   // tests
//   AppNotifications::removeObserver(id);
enum class AppNotification { didBecomeActive, willResignActive };

class AppNotifications {
public:
    using ObserverId = std::uint64_t;

    // Observers run on the thread that posts (the main thread for the platform's own notices), in the order
    // they were added. Removing an observer during a delivery keeps it from being called afterwards.
    static ObserverId addObserver(AppNotification name, std::function<void()> observer);
    static void removeObserver(ObserverId id);
    static void post(AppNotification name);
};

} // namespace molvan::platform
