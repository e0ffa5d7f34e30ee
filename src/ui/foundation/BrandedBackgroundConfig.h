#pragma once

#include "config/BrandedBackgroundCheckoutConfig.h"

#include <QColor>

namespace molvan {

// Where the merchant's logo sits on the branded background.
enum class BrandedLogoPosition { top, center, bottom };

// The branding a host hands over: the background image (or its address and a placeholder), and also a
// logo, its position and a background colour. Every property may be absent.
//
//   auto branding = std::make_shared<BrandedBackgroundConfig>();
//   branding->setBrandedBackgroundImage(QImage(":/shop/background.png"));
//   branding->brandedLogoImage = QImage(":/shop/logo.png");
class BrandedBackgroundConfig final : public BrandedBackgroundCheckoutConfig {
public:
    [[nodiscard]] std::optional<QImage> brandedBackgroundImage() const override { return m_image; }
    void setBrandedBackgroundImage(std::optional<QImage> image) override { m_image = std::move(image); }
    [[nodiscard]] std::optional<QUrl> brandedBackgroundImageURL() const override { return m_url; }
    void setBrandedBackgroundImageURL(std::optional<QUrl> url) { m_url = std::move(url); }
    [[nodiscard]] std::optional<QImage> brandedBackgroundImageURLPlaceholder() const override { return m_placeholder; }
    void setBrandedBackgroundImageURLPlaceholder(std::optional<QImage> image) { m_placeholder = std::move(image); }

    std::optional<QImage> brandedLogoImage;
    std::optional<BrandedLogoPosition> brandedLogoPosition;
    std::optional<QColor> brandedBackgroundColor;

private:
    std::optional<QImage> m_image;
    std::optional<QUrl> m_url;
    std::optional<QImage> m_placeholder;
};

} // namespace molvan
