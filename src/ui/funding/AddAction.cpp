#include "ui/funding/AddAction.h"

#include "platform/ui/View.h"
#include "ui/foundation/ImageAsset.h"
#include "ui/paysheet/ContentPage.h"
#include "ui/paysheet/Paysheet.h"

namespace molvan {

AddAction::AddAction(QWidget* parent)
    : ui::Button(parent)
    , m_addType(QStringLiteral("UndefinedPage"))
    , m_image(molvan::image(ImageAsset::addIcon))
{
    ui::setTypeName(this, typeId());
    setObjectName(QStringLiteral("AddAction"));
}

AddAction::AddAction(const QImage& picture, Action action)
    : AddAction(nullptr)
{
    m_image = picture;
    m_addType = action;
    setImage(m_image);
    resize(m_image.isNull() ? QSize(0, 0) : m_image.size());
    if (action)
        connect(this, &QAbstractButton::clicked, this, [this, action] { action(this); });
}

double AddAction::desiredHeight()
{
    return m_ignoreSize ? 0 : m_image.height();
}

ui::ConstraintList AddAction::contentConstraints(QWidget* host, const ContentPage& page)
{
    using A = ui::Attribute;
    const double grid = Paysheet::config().gridSize;
    ui::ConstraintList list{
        ui::anchor(this, A::right).equalTo(ui::anchor(host, A::right), -2 * grid),
        ui::anchor(this, A::height).equalTo(ui::frame(this).height()),
        ui::anchor(this, A::width).equalTo(ui::frame(this).width()),
    };
    for (const QString& id : m_centersWith) {
        if (auto view = page.getView(id, PaysheetSection::header)) {
            list.push_back(ui::anchor(this, A::centerY).equalTo(ui::anchor(view->contentView(), A::centerY)));
            m_ignoreSize = true;
            break;
        }
    }
    return list;
}

} // namespace molvan
