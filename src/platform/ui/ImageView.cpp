#include "platform/ui/ImageView.h"

#include "platform/image/Image.h"
#include "platform/ui/Layout.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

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

void ImageView::setKeptDrawings(int count)
{
    m_keptDrawings = std::size_t(std::max(1, count));
    if (m_drawings.size() > m_keptDrawings)
        m_drawings.resize(m_keptDrawings);
}

void ImageView::paintEvent(QPaintEvent*)
{
    if (m_rendered.isNull() || width() == 0 || height() == 0)
        return;
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = (QSizeF(size()) * ratio).toSize();
    const qint64 from = m_rendered.cacheKey();
    auto kept = std::find_if(m_drawings.begin(), m_drawings.end(), [&](const Drawing& d) {
        return d.image.size() == pixels && d.image.devicePixelRatio() == ratio && d.from == from && d.radius == m_cornerRadius;
    });
    if (kept == m_drawings.end()) {
        Drawing drawing{QImage(pixels, QImage::Format_ARGB32_Premultiplied), from, m_cornerRadius};
        drawing.image.setDevicePixelRatio(ratio);
        drawing.image.fill(Qt::transparent);
        QSizeF fitted = m_rendered.size();
        fitted.scale(QSizeF(size()), Qt::KeepAspectRatio);
        const QRectF target(QPointF((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
        QPainter painter(&drawing.image);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        if (m_cornerRadius > 0) {
            painter.setRenderHint(QPainter::Antialiasing);
            QPainterPath clip;
            clip.addRoundedRect(target, m_cornerRadius, m_cornerRadius);
            painter.setClipPath(clip);
        }
        painter.drawImage(target, m_rendered);
        painter.end();
        if (m_drawings.size() >= m_keptDrawings)
            m_drawings.pop_back();
        m_drawings.insert(m_drawings.begin(), std::move(drawing));
        kept = m_drawings.begin();
    } else if (kept != m_drawings.begin()) {
        std::rotate(m_drawings.begin(), kept, kept + 1);
        kept = m_drawings.begin();
    }
    QPainter painter(this);
    painter.drawImage(QPointF(0, 0), kept->image);
}

} // namespace molvan::ui
