#include "platform/ui/FadeEffect.h"

#include <QEvent>
#include <QPainter>
#include <QPaintDevice>
#include <QWidget>

namespace molvan::ui {

namespace detail {

// Watches the faded view and every widget inside it while the effect keeps a drawing, and drops the
// drawing at the first event but a paint. It watches those widgets only, never the whole application,
// so it sees no event of an object that is half destroyed.
class SubtreeWatcher final : public QObject {
public:
    SubtreeWatcher(FadeEffect* effect, QWidget* owner)
        : m_effect(effect)
        , m_owner(owner)
    {
        owner->installEventFilter(this);
        for (QWidget* inside : owner->findChildren<QWidget*>())
            inside->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (m_done || event->type() == QEvent::Paint)
            return false;
        // The faded view moving as a whole leaves its drawing as it was; the draw places it anew.
        if (watched == m_owner && event->type() == QEvent::Move)
            return false;
        m_done = true; // until Qt deletes it, this watcher has no say over a newer drawing
        m_effect->invalidate();
        return false;
    }

private:
    bool m_done = false;
    FadeEffect* m_effect;
    QWidget* m_owner;
};

} // namespace detail

FadeEffect::FadeEffect(QObject* parent)
    : QGraphicsOpacityEffect(parent)
{
}

FadeEffect::~FadeEffect()
{
    delete m_watcher.data();
}

void FadeEffect::invalidate()
{
    if (m_drawing)
        return;
    m_drawn = QPixmap();
    // Deleted later: this may run inside the watcher's own filter, and an event filter that goes away
    // is taken out of every widget's list by Qt.
    if (m_watcher)
        m_watcher->deleteLater();
    m_watcher = nullptr;
}

void FadeEffect::draw(QPainter* painter)
{
    const double value = opacity();
    // As Qt's own effect decides: nothing at all when clear, the view itself when opaque.
    if (qFuzzyIsNull(value))
        return;
    if (qFuzzyIsNull(value - 1) || sourceIsPixmap() || !painter->device()) {
        QGraphicsOpacityEffect::draw(painter);
        return;
    }
    const QSize deviceSize(painter->device()->width(), painter->device()->height());
    const QRect bounds = sourceBoundingRect(Qt::DeviceCoordinates).toAlignedRect();
    const QRect device(QPoint(0, 0), deviceSize);
    // The drawing covers the view's bounds clipped to the device: moved by whole pixels and clipped by
    // neither place, it is the same drawing at another offset.
    const bool reuse = !m_drawn.isNull() && deviceSize == m_deviceSize && painter->deviceTransform().type() <= QTransform::TxTranslate
        && (bounds == m_bounds || (bounds.size() == m_bounds.size() && device.contains(bounds) && device.contains(m_bounds)));
    if (!reuse) {
        m_drawing = true;
        QPoint offset;
        QPixmap drawn = sourcePixmap(Qt::DeviceCoordinates, &offset, QGraphicsEffect::NoPad);
        m_drawing = false;
        if (drawn.isNull()) {
            invalidate();
            return;
        }
        m_drawn = std::move(drawn);
        m_offset = offset;
        m_bounds = bounds;
        m_deviceSize = deviceSize;
        if (!m_watcher) {
            if (QWidget* owner = qobject_cast<QWidget*>(parent()))
                m_watcher = new detail::SubtreeWatcher(this, owner);
        }
    } else if (bounds != m_bounds) {
        m_offset += bounds.topLeft() - m_bounds.topLeft();
        m_bounds = bounds;
    }
    painter->save();
    painter->setOpacity(value);
    painter->setWorldTransform(QTransform());
    painter->drawPixmap(m_offset, m_drawn);
    painter->restore();
}

} // namespace molvan::ui
