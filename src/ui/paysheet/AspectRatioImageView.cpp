#include "ui/paysheet/AspectRatioImageView.h"

#include "platform/ui/View.h"

namespace molvan {

AspectRatioImageView::AspectRatioImageView(QWidget* parent)
    : ui::ImageView(parent)
{
    setObjectName("AspectRatioImageView");
    ui::setTypeName(this, typeId());
}

double AspectRatioImageView::desiredHeight()
{
    return ui::frame(this).height() + insets.top() + insets.bottom();
}

ui::ConstraintList AspectRatioImageView::contentConstraints(QWidget* host, const ContentPage&)
{
    using A = ui::Attribute;
    ui::ConstraintList out;
    const auto a = imageAlignment;
    if (contains(a, ImageAlignment::start))
        out.push_back(ui::anchor(this, A::leading).equalTo(ui::anchor(host, A::leading), insets.left()));
    if (contains(a, ImageAlignment::end))
        out.push_back(ui::anchor(this, A::trailing).equalTo(ui::anchor(host, A::trailing), -insets.right()));
    if (contains(a, ImageAlignment::centerX))
        out.push_back(ui::anchor(this, A::centerX).equalTo(ui::anchor(host, A::centerX), (insets.left() - insets.right()) / 2));
    if (contains(a, ImageAlignment::top))
        out.push_back(ui::anchor(this, A::top).equalTo(ui::anchor(host, A::top), insets.top()));
    if (contains(a, ImageAlignment::bottom))
        out.push_back(ui::anchor(this, A::bottom).equalTo(ui::anchor(host, A::bottom), -insets.bottom()));
    if (contains(a, ImageAlignment::centerY))
        out.push_back(ui::anchor(this, A::centerY).equalTo(ui::anchor(host, A::centerY), (insets.top() - insets.bottom()) / 2));
    return out;
}

} // namespace molvan
