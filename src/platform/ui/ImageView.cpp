#include "platform/ui/ImageView.h"

#include "platform/image/Image.h"
#include "platform/ui/Layout.h"

#include <QPainter>
#include <QPainterPath>

namespace molvan::ui {

ImageView::ImageView(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
}

void ImageView::setImage(const QImage& image)
{
    m_image = image;
    m_rendered = m_tint ? imaging::tinted(m_image, *m_tint) : m_image;
    updateGeometry();
    setNeedsLayout(this);
    update();
}

void ImageView::setTemplateTint(std::optional<QColor> tint)
{
    m_tint = std::move(tint);
    m_rendered = m_tint ? imaging::tinted(m_image, *m_tint) : m_image;
    update();
}

void ImageView::setCornerRadius(double radius)
{
    if (radius == m_cornerRadius)
        return;
    m_cornerRadius = radius;
    update();
}

QSize ImageView::sizeHint() const
{
    return m_image.isNull() ? QSize(0, 0) : m_image.size();
}

void ImageView::paintEvent(QPaintEvent*)
{
    if (m_rendered.isNull() || width() == 0 || height() == 0)
        return;
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = (QSizeF(size()) * ratio).toSize();
    if (m_drawn.isNull() || m_drawn.size() != pixels || m_drawn.devicePixelRatio() != ratio || m_drawnFrom != m_rendered.cacheKey()
        || m_drawnRadius != m_cornerRadius) {
        m_drawn = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        m_drawn.setDevicePixelRatio(ratio);
        m_drawn.fill(Qt::transparent);
        QSizeF fitted = m_rendered.size();
        fitted.scale(QSizeF(size()), Qt::KeepAspectRatio);
        const QRectF target(QPointF((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
        QPainter painter(&m_drawn);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        if (m_cornerRadius > 0) {
            painter.setRenderHint(QPainter::Antialiasing);
            QPainterPath clip;
            clip.addRoundedRect(target, m_cornerRadius, m_cornerRadius);
            painter.setClipPath(clip);
        }
        painter.drawImage(target, m_rendered);
        m_drawnFrom = m_rendered.cacheKey();
        m_drawnRadius = m_cornerRadius;
    }
    QPainter painter(this);
    painter.drawImage(QPointF(0, 0), m_drawn);
}

} // namespace molvan::ui
