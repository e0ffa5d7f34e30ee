#pragma once

#include "platform/ui/ImageView.h"
#include "ui/paysheet/ContentView.h"

#include <functional>

namespace molvan {

// A square logo of `size` points, aspect-fit, laid out by its constraints function (by default: at
// its size in the leading corner of its header, where a page without one has its back button).
//
//   auto logo = ui::makeShared<LogoImageView>(image(ImageAsset::molVanLogoBLue), 24);
class LogoImageView final : public ui::ImageView, public ContentView {
    Q_OBJECT
public:
    MOLVAN_STATIC_IDENTIFIABLE(LogoImageView)
    using Constraints = std::function<ui::ConstraintList(LogoImageView& logo, QWidget* host, const ContentPage& page)>;

    LogoImageView(const QImage& image, double size, Constraints constraints = {});

    [[nodiscard]] double size() const { return m_size; }
    QWidget* contentView() override { return this; }
    double desiredHeight() override { return m_size; }
    ui::ConstraintList contentConstraints(QWidget* host, const ContentPage& page) override;

private:
    double m_size;
    Constraints m_constraints;
};

} // namespace molvan
