#include "ui/foundation/BrandedBackgroundView.h"

#include "platform/ui/View.h"

#include <QPainter>

namespace molvan {

BrandedBackgroundView::BrandedBackgroundView(const BrandedBackgroundCheckoutConfig& config)
{
    setObjectName("BrandedBackgroundView");
    ui::setTypeName(this, QStringLiteral("BrandedBackgroundView"));
    // The downloaded image, else the placeholder shown while (or when) it does not load.
    m_image = config.brandedBackgroundImage().value_or(config.brandedBackgroundImageURLPlaceholder().value_or(QImage()));
    m_color = Qt::transparent;
    if (const auto* full = dynamic_cast<const BrandedBackgroundConfig*>(&config)) {
        m_logo = full->brandedLogoImage.value_or(QImage());
        m_color = full->brandedBackgroundColor.value_or(QColor(Qt::transparent));
        m_logoPosition = full->brandedLogoPosition.value_or(BrandedLogoPosition::top);
    }
}

void BrandedBackgroundView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    if (m_color.alpha() > 0)
        p.fillRect(rect(), m_color);
    if (!m_image.isNull()) {
        QSizeF size = m_image.size();
        size.scale(QSizeF(this->size()), Qt::KeepAspectRatioByExpanding);
        p.drawImage(QRectF(QPointF((width() - size.width()) / 2, (height() - size.height()) / 2), size), m_image);
    }
    if (!m_logo.isNull()) {
        QSizeF size = m_logo.size();
        size.scale(QSizeF(width() * 0.5, 64), Qt::KeepAspectRatio);
        double y = 0;
        switch (m_logoPosition) {
        case BrandedLogoPosition::top: y = 64; break;
        case BrandedLogoPosition::center: y = (height() - size.height()) / 2; break;
        case BrandedLogoPosition::bottom: y = height() - size.height() - 64; break;
        }
        p.drawImage(QRectF(QPointF((width() - size.width()) / 2, y), size), m_logo);
    }
}

} // namespace molvan
