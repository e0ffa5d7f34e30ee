#pragma once

#include <QMarginsF>
#include <QRectF>
#include <QSizeF>

class QWidget;

namespace molvan::ui {

// The screen as the checkout's layout sees it. On a phone the app's window is the screen; on a desktop
// it is the window the sheet is laid over (the host's window, or the view the sheet is embedded in),
// never the monitor: a sheet over a 390-point window on a 1280-pixel monitor lays out at 390 points.
// The bounds are read from that widget when asked, so a window resized while the sheet is up resizes
// the sheet's layout with it. Before the sheet names its host the key window stands in; with neither,
// a phone's 390x844 points.
//
//   ui::Screen::setHostView(window);               // the sheet, when it is presented or embedded
//   const double width = ui::Screen::bounds().width();
//   ui::Screen::setSafeAreaInsets({0, 47, 0, 34}); // left, top, right, bottom
class Screen final {
public:
    [[nodiscard]] static QRectF bounds();

    // The widget the sheet is laid over; held weakly, so a window that goes takes its size with it.
    static void setHostView(QWidget* view);
    [[nodiscard]] static QWidget* hostView();

    // No host view and zero insets.
    static void reset();

    [[nodiscard]] static QMarginsF safeAreaInsets();
    static void setSafeAreaInsets(const QMarginsF& insets);
};

} // namespace molvan::ui
