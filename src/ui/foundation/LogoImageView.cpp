#include "ui/foundation/LogoImageView.h"

#include "platform/ui/View.h"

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
    using A = ui::Attribute;
    return {
        ui::anchor(this, A::centerX).equalTo(ui::anchor(host, A::centerX)),
        ui::anchor(this, A::centerY).equalTo(ui::anchor(host, A::centerY)),
        ui::anchor(this, A::width).equalTo(m_size),
        ui::anchor(this, A::height).equalTo(m_size),
    };
}

} // namespace molvan
