#include "ui/details/CartDetailsView.h"

#include "events/Events.h"
#include "models/payload/UserCheckoutResult.h"
#include "platform/log/Log.h"
#include "platform/ui/View.h"
#include "ui/details/LabelMetrics.h"
#include "ui/details/LineItemsView.h"
#include "ui/paysheet/Paysheet.h"

#include <QPointer>

#include <utility>

namespace molvan {

CartDetailsView::CartDetailsView()
{
    setObjectName("CartDetailsView");
    ui::setTypeName(this, typeId());
    registerListeners();
    // Laid out by its cell's constraints, not by a frame of its own.
    ui::setTranslatesAutoresizingMask(this, false);
}

CartDetailsView::~CartDetailsView() = default;

void CartDetailsView::registerListeners()
{
    QPointer<CartDetailsView> self(this);
    const std::string id = ui::describe(this).toStdString();
    Events::listenFor<EventTypeData::gqlPayload>(id, EventPlayback::lastSuccessful,
        [self](const EventTypeData::gqlPayload& payload, const ErrorPtr&) {
            if (!self)
                return;
            if (!payload.result) {
                log(LogLevel::log, {"Payload fetch error " + (payload.result.error() ? payload.result.error()->description() : std::string("nil"))},
                    LogAudience::firstParty, LogGating::debugging, " ", "\n");
                return;
            }
            if (!*payload.result)
                return;
            const auto& cart = (*payload.result)->data().checkoutSession().cart();
            if (!cart)
                return;
            self->m_isVisible = false;
            self->update(cart->items(), CartAmounts::of(*cart));
        });
    Events::listenFor<EventTypeData::toggleCartDetailsView>(id, EventPlayback::lastSuccessful,
        [self](const EventTypeData::toggleCartDetailsView&, const ErrorPtr&) {
            if (!self)
                return;
            self->m_isVisible = !self->m_isVisible;
            if (self->m_isVisible)
                self->build();
            Paysheet::shared().updateHomePage();
        });
}

void CartDetailsView::update(const std::optional<std::vector<CartItem>>& items, const std::optional<CartAmounts>& amounts)
{
    if (m_itemsView && m_totalTaxesAndFeesView) {
        // Deleted after this event: a tap that led here may still be on its way through them.
        m_itemsView->hide();
        m_totalTaxesAndFeesView->hide();
        m_itemsView->deleteLater();
        m_totalTaxesAndFeesView->deleteLater();
        m_itemsView = nullptr;
        m_totalTaxesAndFeesView = nullptr;
    }
    m_unbuilt.reset();
    m_unbuiltAlpha[0] = m_unbuiltAlpha[1] = std::nullopt;
    if (!items || !amounts)
        return;
    m_unbuilt = Cart{*items, *amounts};
    if (m_isVisible)
        build();
}

void CartDetailsView::build()
{
    if (!m_unbuilt)
        return;
    const Cart cart = std::move(*m_unbuilt);
    m_unbuilt.reset();
    m_itemsView = new LineItemsView(cart.items);
    m_totalTaxesAndFeesView = new TotalTaxesAndFeesView(cart.amounts);
    for (int part = 0; part < 2; ++part)
        if (const auto alpha = std::exchange(m_unbuiltAlpha[part], std::nullopt))
            fadePart(part, *alpha);
    ui::addSubview(this, m_itemsView);
    ui::addSubview(this, m_totalTaxesAndFeesView);
    if (!m_totalTaxesAndFeesView->items().empty()) {
        m_totalTaxesAndFeesView->addRowViews();
        m_totalTaxesAndFeesView->fillTexts();
        m_totalTaxesAndFeesView->activateRowConstraints();
    }
    if (!m_itemsView->items().empty()) {
        m_itemsView->addRowLabels();
        m_itemsView->fillRowTexts();
        m_itemsView->pinToSuperview();
        m_itemsView->activateRowConstraints();
    }
    activateChildConstraints();
}

void CartDetailsView::activateChildConstraints()
{
    if (!m_itemsView || !m_totalTaxesAndFeesView)
        return;
    const double w = width();
    const double itemsHeight = m_itemsView->desiredHeight();
    ui::setFrame(m_itemsView, QRectF(0, 0, w, itemsHeight));
    ui::setFrame(m_totalTaxesAndFeesView, QRectF(0, itemsHeight, w, totalsHeight()));
}

void CartDetailsView::resizeEvent(QResizeEvent*)
{
    activateChildConstraints();
}

LineItemsView* CartDetailsView::itemsView()
{
    build();
    return m_itemsView;
}

TotalTaxesAndFeesView* CartDetailsView::totalTaxesAndFeesView()
{
    build();
    return m_totalTaxesAndFeesView;
}

double CartDetailsView::totalsHeight()
{
    build();
    return m_totalTaxesAndFeesView ? m_totalTaxesAndFeesView->desiredHeight() : 0.0;
}

double CartDetailsView::desiredHeight()
{
    build();
    if (!m_itemsView || !m_totalTaxesAndFeesView)
        return 0.0;
    return m_itemsView->desiredHeight() + totalsHeight();
}

void CartDetailsView::navigateHome()
{
    Paysheet::presentPage(QStringLiteral("HomePage"));
}

void CartDetailsView::fadePart(int part, double alpha)
{
    if (QWidget* view = part == 0 ? static_cast<QWidget*>(m_itemsView) : m_totalTaxesAndFeesView)
        ui::setAlpha(view, alpha);
    else if (m_unbuilt)
        m_unbuiltAlpha[part] = alpha;
}

void CartDetailsView::fadeChildren(const AnimationAdder& animation, double alpha)
{
    if (m_unbuilt) {
        // The rows may be made before the animation runs: the fade goes to whatever is there by then.
        if (!animation)
            return;
        const QPointer<CartDetailsView> self(this);
        for (int part = 0; part < 2; ++part)
            animation([self, part, alpha] {
                if (self)
                    self->fadePart(part, alpha);
            });
        return;
    }
    if (m_itemsView)
        LabelMetrics::fade(animation, m_itemsView, alpha);
    if (m_totalTaxesAndFeesView)
        LabelMetrics::fade(animation, m_totalTaxesAndFeesView, alpha);
}

void CartDetailsView::willChangeHeight(HeightChange change, bool, double, const AnimationAdder& animation, const CompletionAdder&)
{
    if (change != HeightChange::noChange)
        fadeChildren(animation, 0.0);
}

void CartDetailsView::didChangeHeight(HeightChange change, bool, double, const AnimationAdder& animation, const CompletionAdder&)
{
    if (change != HeightChange::noChange)
        fadeChildren(animation, 1.0);
}

} // namespace molvan
