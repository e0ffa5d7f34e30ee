#pragma once

#include <QImage>
#include <QUrl>

#include <optional>

namespace molvan {

// A merchant's branded background behind the sheet: an image, or an address to download it from with a
// placeholder to show when that fails.
class BrandedBackgroundCheckoutConfig {
public:
    virtual ~BrandedBackgroundCheckoutConfig() = default;

    [[nodiscard]] virtual std::optional<QImage> brandedBackgroundImage() const = 0;
    virtual void setBrandedBackgroundImage(std::optional<QImage> image) = 0;
    [[nodiscard]] virtual std::optional<QUrl> brandedBackgroundImageURL() const = 0;
    [[nodiscard]] virtual std::optional<QImage> brandedBackgroundImageURLPlaceholder() const = 0;
};

} // namespace molvan
