#include "platform/ui/TapGesture.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPointer>

#include <cmath>

namespace molvan::ui {

namespace {

class TapFilter final : public QObject {
public:
    TapFilter(QWidget* view, TapGesture gesture)
        : QObject(view)
        , m_view(view)
        , m_gesture(std::move(gesture))
    {
        setObjectName("_molvan_tapGesture");
        view->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_view)
            return false;
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
            auto* e = static_cast<QMouseEvent*>(event);
            if (e->button() != Qt::LeftButton)
                return false;
            QWidget* touched = m_view->childAt(e->position().toPoint());
            if (!touched)
                touched = m_view;
            m_pressed = !m_gesture.shouldReceive || m_gesture.shouldReceive(touched);
            m_pressedAt = e->globalPosition();
            return false;
        }
        if (event->type() == QEvent::MouseButtonRelease) {
            auto* e = static_cast<QMouseEvent*>(event);
            if (e->button() != Qt::LeftButton || !m_pressed)
                return false;
            m_pressed = false;
            if (!m_view->rect().contains(e->position().toPoint()))
                return false;
            const QPointF travel = e->globalPosition() - m_pressedAt;
            if (std::hypot(travel.x(), travel.y()) > tapSlop) {
                m_count = 0;
                return false;
            }
            if (++m_count < std::max(1, m_gesture.taps))
                return false;
            m_count = 0;
            if (m_gesture.action)
                m_gesture.action(Tap{m_view, e->position()});
        }
        return false;
    }

private:
    QWidget* m_view;
    TapGesture m_gesture;
    bool m_pressed = false;
    QPointF m_pressedAt;
    int m_count = 0;
};

} // namespace

QObject* addTapGesture(QWidget* view, TapGesture gesture)
{
    // Plain widgets take no mouse events unless asked; a tap target must.
    view->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    return new TapFilter(view, std::move(gesture));
}

} // namespace molvan::ui
