#pragma once

#include <QPointF>
#include <QWidget>

#include <functional>

namespace molvan::ui {

// A tap recogniser on a view: a press and a release of the left button inside the view, repeated
// `taps` times. Presses that children do not take reach the view as well, as on the platform. Touches
// are one pointer here; the count is kept for the record. `shouldReceive`, when given, is asked with the
// deepest child under the press (or the view itself) and may refuse the tap. A finger that travels
// further than tapSlop between press and release was dragging (a list, a strip of cards), not tapping.
//
//   ui::addTapGesture(root, {.action = [](const ui::Tap& tap) { askToCancel(); },
//       .shouldReceive = [root](QWidget* touched) { return touched == root; }});
// How far a finger may move between press and release and still tap, in points.
inline constexpr double tapSlop = 10.0;

struct Tap {
    QWidget* view = nullptr;
    QPointF location; // in the view's coordinates
};

struct TapGesture {
    int taps = 1;
    int touches = 1;
    std::function<void(const Tap&)> action;
    std::function<bool(QWidget* touched)> shouldReceive;
};

// Adds the recogniser; it lives as long as the view. Returns its handle (a child QObject of the view).
QObject* addTapGesture(QWidget* view, TapGesture gesture);

} // namespace molvan::ui
