#pragma once

#include <QWidget>

#include <memory>

namespace molvan::ui {

class ViewController;

// The application's key window and its root controller, as the checkout sees them. The host (or a
// test) names it; QApplication::activeWindow() is not relied on, because on the offscreen platform and
// in embedded hosts it is often empty.
//
//   auto root = ui::ViewController::adopt(mainWindow);
//   ui::KeyWindow::set(root);
//   auto top = ui::KeyWindow::topMostViewController(); // root, then every presented controller above it
class KeyWindow final {
public:
    // Holds the root weakly: the host owns its controllers. nullptr clears.
    static void set(const std::shared_ptr<ViewController>& root);
    [[nodiscard]] static std::shared_ptr<ViewController> rootViewController();
    // The root controller's top-level widget; nullptr without a root.
    [[nodiscard]] static QWidget* window();
    // The root, then presentedViewController while there is one; nullptr without a root.
    [[nodiscard]] static std::shared_ptr<ViewController> topMostViewController();
};

} // namespace molvan::ui
