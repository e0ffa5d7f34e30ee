#pragma once

#include <functional>

namespace molvan {

// The application's network activity indicator. A desktop has none to show, so this keeps the state
// (and tells an observer, for a host that draws one, and for tests). Main thread only.
//
//   NetworkActivityIndicator::setVisible(true);
class NetworkActivityIndicator {
public:
    using Observer = std::function<void(bool visible)>;

    static void setVisible(bool visible);
    [[nodiscard]] static bool isVisible();
    // Called on every change of setVisible (not only on a flip). nullptr removes it.
    static void setObserver(Observer observer);
};

} // namespace molvan
