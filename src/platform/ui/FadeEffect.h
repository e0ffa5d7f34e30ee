#pragma once

#include <QGraphicsOpacityEffect>
#include <QPixmap>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>

namespace molvan::ui {

namespace detail {
class SubtreeWatcher;
}

// The opacity effect a view's alpha draws through (ui::setAlpha makes it): Qt's own, except that the
// view's drawing is kept from one frame to the next while only the opacity moves. Qt keeps no such
// copy for widgets, so a fade draws the whole subtree off screen again on every frame, and a fade
// inside a fade (a row fading in a list that fades) does it once more for each level.
//
// The copy is dropped as soon as anything in the subtree may look different: any event but a paint
// reaching the view or a widget inside it (a move, a resize, a new text's layout request, a show, a
// press...), or the view's place on the device changing. A change that is only an update() with no
// event at all (a custom view's private state) shows when the fade ends and the effect goes.
class FadeEffect final : public QGraphicsOpacityEffect {
    Q_OBJECT
public:
    explicit FadeEffect(QObject* parent = nullptr);
    ~FadeEffect() override;

    // Forgets the kept drawing; the next frame draws the subtree afresh.
    void invalidate();

protected:
    void draw(QPainter* painter) override;

private:
    QPixmap m_drawn;
    QPoint m_offset;
    QRect m_bounds;
    QSize m_deviceSize;
    bool m_drawing = false;
    QPointer<detail::SubtreeWatcher> m_watcher;
};

} // namespace molvan::ui
