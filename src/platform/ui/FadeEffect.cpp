#include "platform/ui/FadeEffect.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPainter>
#include <QPaintDevice>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace molvan::ui {

namespace {

// The effects that keep a drawing, and the one application-wide filter that drops a drawing when an
// event reaches its view's subtree.
std::vector<FadeEffect*> g_keeping;

QWidget* ownerOf(const QGraphicsEffect* effect)
{
    return qobject_cast<QWidget*>(effect->parent());
}

class SubtreeWatcher final : public QObject {
public:
    static void ensure()
    {
        static SubtreeWatcher* watcher = nullptr;
        if (watcher || !QCoreApplication::instance())
            return;
        watcher = new SubtreeWatcher(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(watcher);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (g_keeping.empty() || !watched->isWidgetType() || event->type() == QEvent::Paint)
            return false;
        auto* receiver = static_cast<QWidget*>(watched);
        // A copy of the list: invalidating takes the effect out of it.
        const std::vector<FadeEffect*> keeping = g_keeping;
        for (FadeEffect* effect : keeping) {
            QWidget* owner = ownerOf(effect);
            if (!owner)
                continue;
            // The faded view moving as a whole leaves its drawing as it was; the draw places it anew.
            if (receiver == owner && event->type() == QEvent::Move)
                continue;
            if (receiver == owner || owner->isAncestorOf(receiver))
                effect->invalidate();
        }
        return false;
    }

private:
    using QObject::QObject;
};

} // namespace

FadeEffect::FadeEffect(QObject* parent)
    : QGraphicsOpacityEffect(parent)
{
}

FadeEffect::~FadeEffect()
{
    invalidate();
}

void FadeEffect::invalidate()
{
    if (m_drawing)
        return;
    m_drawn = QPixmap();
    g_keeping.erase(std::remove(g_keeping.begin(), g_keeping.end(), this), g_keeping.end());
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
        if (std::find(g_keeping.begin(), g_keeping.end(), this) == g_keeping.end())
            g_keeping.push_back(this);
        SubtreeWatcher::ensure();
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
