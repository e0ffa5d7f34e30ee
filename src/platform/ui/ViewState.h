#pragma once

#include <QPointF>
#include <QRectF>

#include <memory>
#include <optional>

class QWidget;

namespace molvan::ui {

namespace detail {
struct SpaceMemo;
struct HeightMemo;
} // namespace detail

// What the view functions keep for a widget beside Qt's own state: the frame in points, the translation,
// the alpha and whether the autoresizing mask becomes constraints. Layout reads these for every widget on
// every frame of an animation, so they live in a table of their own rather than in dynamic properties
// (a property read by name searches the class's whole property list first). An entry is made on first
// write and goes when its widget is destroyed; main thread only, like the widgets.
//
//   ViewState::of(view).alpha = 0.5;
//   if (const ViewState* state = ViewState::find(view); state && state->frame) ...
struct ViewState {
    std::optional<QRectF> frame;
    QPointF translation;
    std::optional<double> alpha;
    std::optional<bool> translatesAutoresizingMask;
    // The layout's own notes (Layout.cpp): what its last pass over this view as a space read and placed,
    // a label's last heights for widths, whether the view's resizes are watched, and whether a label
    // subclass measures as a plain label does.
    std::shared_ptr<detail::SpaceMemo> spaceMemo;
    std::shared_ptr<detail::HeightMemo> heightMemo;
    bool layoutWatched = false;
    bool measuresAsLabel = false;

    // The entry of `view`, made when it has none.
    [[nodiscard]] static ViewState& of(const QWidget* view);
    // The entry of `view`, or nothing when none was made.
    [[nodiscard]] static const ViewState* find(const QWidget* view);
};

} // namespace molvan::ui
