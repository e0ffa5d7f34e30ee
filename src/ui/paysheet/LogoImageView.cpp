#include "ui/paysheet/LogoImageView.h"

#include "platform/ui/View.h"
#include "ui/paysheet/Paysheet.h"

namespace molvan {

LogoImageView::LogoImageView(const QImage& image, double size, Constraints constraints)
    : m_size(size)
    , m_constraints(std::move(constraints))
{
    setObjectName("LogoImageView");
    ui::setTypeName(this, typeId());
    setImage(image);
    ui::setFrame(this, QRectF(0, 0, size, size));
    ui::setTranslatesAutoresizingMask(this, false);
}

ui::ConstraintList LogoImageView::contentConstraints(QWidget* host, const ContentPage& page)
{
    if (m_constraints)
        return m_constraints(*this, host, page);
    // The header's leading corner, below the sheet's rounded top: the middle of a header belongs to the
    // profile bubble, which would cover a logo there.
    using A = ui::Attribute;
    const auto& config = Paysheet::config();
    return {
        ui::anchor(this, A::leading).equalTo(ui::anchor(host, A::leading), config.contentViewSideMargin),
        ui::anchor(this, A::top).equalTo(ui::anchor(host, A::top), config.observedCornerRadius.value_or(config.cornerRadius / 2)),
        ui::anchor(this, A::width).equalTo(m_size),
        ui::anchor(this, A::height).equalTo(m_size),
    };
}

} // namespace molvan
