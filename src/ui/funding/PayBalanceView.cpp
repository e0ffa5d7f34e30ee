#include "ui/funding/PayBalanceView.h"

#include "events/Events.h"
#include "platform/ui/Layout.h"
#include "platform/ui/View.h"
#include "ui/foundation/Colors.h"
#include "ui/paysheet/Paysheet.h"

#include <QPointer>

namespace molvan {

using A = ui::Attribute;

PayBalanceView::PayBalanceView()
{
    setObjectName(QStringLiteral("PayBalanceView"));
    ui::setTypeName(this, typeId());
    m_containerView = new QWidget;
    m_containerView->setObjectName(QStringLiteral("payBalanceContainer"));
    ui::setFrame(m_containerView, QRectF(0, 0, 0, m_heightToBeReturned));
    ui::setTranslatesAutoresizingMask(m_containerView, false);
    QPalette palette = m_containerView->palette();
    palette.setColor(QPalette::Window, color(Paysheet::config().colorSheet, ColorType::systemBackground));
    m_containerView->setPalette(palette);
    m_containerView->setAutoFillBackground(true);
    m_containerViewHeightConstraint = ui::anchor(m_containerView, A::height).equalTo(m_heightToBeReturned);
    setUp();
}

PayBalanceView::~PayBalanceView()
{
    ui::Constraint::deactivate(m_constraints);
}

std::shared_ptr<PayBalanceView> PayBalanceView::create()
{
    return ui::makeShared<PayBalanceView>();
}

void PayBalanceView::setUp()
{
    ui::setTranslatesAutoresizingMask(this, false);
    // Held weakly: a region its page let go of does not switch any more.
    QPointer<PayBalanceView> weak(this);
    Events::listenFor<EventTypeData::payBalanceTapped>(listenerId, EventPlayback::lastSuccessful,
        [weak](const EventTypeData::payBalanceTapped&, const ErrorPtr&) {
            if (weak)
                weak->toggleExpanded();
        });
    ui::addSubview(this, m_containerView);
    m_constraints = {
        ui::anchor(m_containerView, A::top).equalTo(ui::anchor(this, A::top)),
        ui::anchor(m_containerView, A::left).equalTo(ui::anchor(this, A::left)),
        ui::anchor(m_containerView, A::right).equalTo(ui::anchor(this, A::right)),
        m_containerViewHeightConstraint,
    };
    ui::Constraint::activate(m_constraints);
}

void PayBalanceView::toggleExpanded()
{
    const bool wasExpanded = m_isViewExpanded;
    m_isViewExpanded = !wasExpanded;
    m_heightToBeReturned = wasExpanded ? zeroHeight : heightConstant;
    Events::fire(EventTypeData::payBalanceViewLoaded{});
}

double PayBalanceView::desiredHeight()
{
    m_containerViewHeightConstraint->setConstant(m_heightToBeReturned);
    return m_heightToBeReturned;
}

bool PayBalanceView::isVisible()
{
    if (m_isViewExpanded)
        return true;
    m_containerViewHeightConstraint->setConstant(m_heightToBeReturned);
    ui::setNeedsLayout(this);
    return false;
}

} // namespace molvan
