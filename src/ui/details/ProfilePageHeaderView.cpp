#include "ui/details/ProfilePageHeaderView.h"

#include "events/Events.h"
#include "models/payload/UserCheckoutResult.h"
#include "platform/ui/View.h"
#include "ui/details/LabelMetrics.h"
#include "ui/details/ProfileImageBubble.h"
#include "ui/paysheet/BackAction.h"
#include "ui/paysheet/Paysheet.h"

#include <QPointer>

#include <algorithm>
#include <vector>

namespace molvan {

using A = ui::Attribute;

ProfilePageHeaderView::ProfilePageHeaderView()
    : m_userFullName(new QLabel(this))
    , m_userEmail(new QLabel(this))
{
    setObjectName("ProfilePageHeaderView");
    ui::setTypeName(this, typeId());
    m_userFullName->setObjectName("userFullName");
    m_userEmail->setObjectName("userEmail");
    const auto& config = Paysheet::config();
    LabelMetrics::style(m_userFullName, config.profileTitleLabelFont, colorOf(ColorType::label), Qt::AlignCenter, true);
    LabelMetrics::style(m_userEmail, config.profilePageLinksFont, colorOf(ColorType::label), Qt::AlignCenter, true);
    for (QLabel* label : {m_userFullName, m_userEmail})
        ui::setTranslatesAutoresizingMask(label, false);

    QPointer<ProfilePageHeaderView> self(this);
    Events::listenFor<EventTypeData::gqlPayload>(ui::describe(this).toStdString(), EventPlayback::lastSuccessful,
        [self](const EventTypeData::gqlPayload& payload, const ErrorPtr&) {
            if (!payload.result || !*payload.result || !self)
                return;
            self->update((*payload.result)->data().user());
        });
    ui::setTranslatesAutoresizingMask(this, false);
}

void ProfilePageHeaderView::update(const std::optional<User>& buyer)
{
    if (!buyer)
        return;
    // Each buyer's own texts, as they came; a missing one stays empty rather than keeping the last
    // buyer's.
    m_userFullName->setText(QString::fromStdString(buyer->fullName().value_or("")));
    m_userEmail->setText(QString::fromStdString(buyer->email().value_or("")));
}

double ProfilePageHeaderView::textWidth() const
{
    // The page puts a back button before the header; a header shown without one keeps the side margin.
    const auto& config = Paysheet::config();
    bool back = !parentWidget();
    for (QWidget* sibling : parentWidget() ? ui::subviews(parentWidget()) : std::vector<QWidget*>{})
        back = back || dynamic_cast<BackAction*>(sibling);
    const double leading = config.contentViewSideMargin + (back ? 4 * config.gridSize : 0.0);
    return std::max(0.0, rowWidth() - 2 * leading);
}

double ProfilePageHeaderView::desiredHeight()
{
    // The name, the gap under it and the e-mail: leaving the gap out cuts the e-mail's last line.
    const double w = textWidth();
    return LabelMetrics::fittedHeight(m_userFullName, w) + Paysheet::config().gridSize + LabelMetrics::fittedHeight(m_userEmail, w);
}

ui::ConstraintList ProfilePageHeaderView::contentConstraints(QWidget* host, const ContentPage&)
{
    const double grid = Paysheet::config().gridSize;
    ui::ConstraintList list = {
        ui::anchor(this, A::centerX).equalTo(ui::anchor(host, A::centerX)),
        ui::anchor(this, A::height).equalTo(desiredHeight()),
        ui::anchor(m_userFullName, A::centerX).equalTo(ui::anchor(this, A::centerX)),
        ui::anchor(m_userFullName, A::top).equalTo(ui::anchor(this, A::top)),
        ui::anchor(m_userFullName, A::width).equalTo(ui::anchor(this, A::width)),
        ui::anchor(m_userFullName, A::height).equalTo(LabelMetrics::fittedHeight(m_userFullName, textWidth())),
        ui::anchor(m_userEmail, A::centerX).equalTo(ui::anchor(this, A::centerX)),
        ui::anchor(m_userEmail, A::top).equalTo(ui::anchor(m_userFullName, A::bottom), grid),
        ui::anchor(m_userEmail, A::width).equalTo(ui::anchor(this, A::width)),
        ui::anchor(m_userEmail, A::height).equalTo(LabelMetrics::fittedHeight(m_userEmail, textWidth())),
    };
    QWidget* back = nullptr;
    QWidget* bubble = nullptr;
    for (QWidget* child : ui::subviews(host)) {
        if (!back && dynamic_cast<BackAction*>(child))
            back = child;
        if (!bubble && dynamic_cast<ProfileImageBubble*>(child))
            bubble = child;
    }
    // Without a back button the header keeps the sheet's side margin.
    list.push_back(back ? ui::anchor(this, A::leading).equalTo(ui::anchor(back, A::trailing))
                        : ui::anchor(this, A::leading).equalTo(ui::anchor(host, A::leading), Paysheet::config().contentViewSideMargin));
    list.push_back(bubble ? ui::anchor(this, A::top).equalTo(ui::anchor(bubble, A::bottom), 2 * grid)
                          : ui::anchor(this, A::top).equalTo(ui::anchor(host, A::top), 2 * grid));
    return list;
}

} // namespace molvan
