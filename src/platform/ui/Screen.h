#pragma once

#include <QMarginsF>
#include <QRectF>
#include <QSizeF>

namespace molvan::ui {

// The main screen as the checkout sees it: its bounds in points and the key window's safe-area insets.
// The size defaults to the primary screen's (390×844 in the tests' offscreen platform) and is settable,
// so a host that embeds the checkout in a smaller window, or a test, says what the "screen" is.
//
//   ui::Screen::setSize({390, 844});
//   ui::Screen::setSafeAreaInsets({0, 47, 0, 34}); // left, top, right, bottom
class Screen final {
public:
    [[nodiscard]] static QRectF bounds();
    static void setSize(const QSizeF& size);
    // Back to the primary screen's size and zero insets.
    static void reset();

    [[nodiscard]] static QMarginsF safeAreaInsets();
    static void setSafeAreaInsets(const QMarginsF& insets);
};

} // namespace molvan::ui
