#pragma once

#include "ui/foundation/BrandedBackgroundConfig.h"

#include <QWidget>

#include <memory>

namespace molvan {

// The merchant's branded background behind the sheet: the background colour, the image filling the
// view (aspect-fill, centred) and the logo at its position. Built once from the configuration.
//
//   sheet->brandedBackgroundView = ui::makeShared<BrandedBackgroundView>(*Paysheet::config().brandedBackgroundConfig);
class BrandedBackgroundView final : public QWidget {
    Q_OBJECT
public:
    explicit BrandedBackgroundView(const BrandedBackgroundCheckoutConfig& config);

    [[nodiscard]] const QImage& backgroundImage() const { return m_image; }
    [[nodiscard]] const QImage& logoImage() const { return m_logo; }
    [[nodiscard]] QColor backgroundColor() const { return m_color; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_image;
    QImage m_logo;
    QColor m_color;
    BrandedLogoPosition m_logoPosition = BrandedLogoPosition::top;
};

} // namespace molvan
