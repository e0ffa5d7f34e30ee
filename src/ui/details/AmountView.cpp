#include "ui/details/AmountView.h"

#include "events/Events.h"
#include "models/payload/UserCheckoutResult.h"
#include "platform/log/Log.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/TapGesture.h"
#include "platform/ui/View.h"
#include "ui/details/LabelMetrics.h"
#include "ui/foundation/ImageAsset.h"
#include "ui/paysheet/Paysheet.h"

#include <QPointer>

namespace molvan {

using A = ui::Attribute;

AmountView::AmountView()
    : m_expandableArrow(image(ImageAsset::icUp))
    , m_collapsableArrow(image(ImageAsset::icDown))
    , m_iconImageView(new ui::ImageView)
    , m_amountLabel(new QLabel)
{
    setObjectName("AmountView");
    ui::setTypeName(this, typeId());
    const auto& config = Paysheet::config();
    m_iconImageView->setObjectName("amountArrow");
    ui::setFrame(m_iconImageView, config.tableCellIconSize);
    m_iconImageView->setTemplateTint(color(config.colorSheet, ColorType::label));
    ui::addTapGesture(m_iconImageView, {.action = [](const ui::Tap&) { toggle(); }});
    m_amountLabel->setObjectName("amountLabel");
    LabelMetrics::style(m_amountLabel, config.systemFont24, colorOf(ColorType::label), Qt::AlignRight | Qt::AlignVCenter, false);
    ui::addTapGesture(m_amountLabel, {.action = [](const ui::Tap&) { toggle(); }});
    registerListeners();
    ui::addSubview(this, m_amountLabel);
    ui::addSubview(this, m_iconImageView);
    ui::setHidden(m_iconImageView, !m_isVisible);
    setAttribute(Qt::WA_TranslucentBackground);
    ui::setTranslatesAutoresizingMask(this, false);
}

void AmountView::registerListeners()
{
    QPointer<AmountView> self(this);
    const std::string id = ui::describe(this).toStdString();
    Events::listenFor<EventTypeData::gqlPayload>(id, EventPlayback::lastSuccessful,
        [self](const EventTypeData::gqlPayload& payload, const ErrorPtr&) {
            if (!self)
                return;
            if (payload.result && *payload.result) {
                const CheckoutSession& session = (*payload.result)->data().checkoutSession();
                self->m_isVisible = session.userAction() == GQLUserAction::payNow;
                self->update(session);
            } else if (!payload.result) {
                log(LogLevel::log, {"Payload fetch error " + (payload.result.error() ? payload.result.error()->description() : std::string("nil"))},
                    LogAudience::firstParty, LogGating::debugging, " ", "\n");
            }
            self->m_iconImageView->setImage(self->m_collapsableArrow);
        });
    Events::listenFor<EventTypeData::toggleCartDetailsView>(id, EventPlayback::lastSuccessful,
        [self](const EventTypeData::toggleCartDetailsView&, const ErrorPtr&) {
            if (!self)
                return;
            self->m_iconImageView->setImage(self->showsExpandableArrow() ? self->m_collapsableArrow : self->m_expandableArrow);
        });
}

void AmountView::toggle()
{
    Events::fire(EventTypeData::toggleCartDetailsView{});
}

bool AmountView::showsExpandableArrow() const
{
    // Identity, not pixels: the image shown is the very arrow image (or both are none).
    const QImage& shown = m_iconImageView->image();
    if (shown.isNull() || m_expandableArrow.isNull())
        return shown.isNull() && m_expandableArrow.isNull();
    return shown.cacheKey() == m_expandableArrow.cacheKey();
}

void AmountView::update(const CheckoutSession& session)
{
    QString text;
    if (m_isVisible) {
        if (const Plan* plan = session.selectedPlan(); plan && !plan->fundingSources().empty())
            text = QString::fromStdString(plan->fundingSources().front().amount().currencyFormat().value_or(""));
    }
    m_amountLabel->setText(text);
    ui::setHidden(m_iconImageView, !m_isVisible);
    resizeEvent(nullptr);
}

ui::ConstraintList AmountView::contentConstraints(QWidget* host, const ContentPage&)
{
    return {
        ui::anchor(this, A::centerX).equalTo(ui::anchor(host, A::centerX)),
        ui::anchor(this, A::bottom).equalTo(ui::anchor(host, A::bottom)),
        ui::anchor(this, A::height).equalTo(desiredHeight()),
        // As wide as the bar it sits in (the screen's width), and following it when the window is resized.
        ui::anchor(this, A::width).equalTo(ui::anchor(host, A::width)),
    };
}

void AmountView::resizeEvent(QResizeEvent*)
{
    // The amount is centred on the row, 16 points above its bottom; the arrow follows its last character.
    const double w = width();
    const double h = height();
    const double icon = Paysheet::config().tableCellIconSize.width();
    const double textWidth = std::min(w, std::ceil(LabelMetrics::naturalSize(m_amountLabel).width()) + 2);
    const double labelTop = h - 16 - labelHeight;
    ui::setFrame(m_amountLabel, QRectF((w - textWidth) / 2, labelTop, textWidth, labelHeight));
    ui::setFrame(m_iconImageView, QRectF((w + textWidth) / 2, labelTop + (labelHeight - icon) / 2, icon, icon));
}

} // namespace molvan
