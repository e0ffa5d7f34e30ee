#include "ui/details/TotalTaxesAndFeesView.h"

#include "models/session/Cart.h"
#include "platform/ui/View.h"
#include "ui/details/LabelMetrics.h"
#include "ui/foundation/L10n.h"
#include "ui/paysheet/Paysheet.h"

#include <cmath>

namespace molvan {

namespace {

QWidget* ornament(ColorType fill, const char* name)
{
    auto* view = new QWidget;
    view->setObjectName(name);
    view->setAutoFillBackground(true);
    QPalette palette = view->palette();
    palette.setColor(QPalette::Window, color(Paysheet::config().colorSheet, fill));
    view->setPalette(palette);
    return view;
}

} // namespace

CartAmounts CartAmounts::of(const Cart& cart)
{
    return {cart.handlingFee(), cart.insurance(), cart.shippingAndHandling(), cart.subtotal(), cart.tax(), cart.total()};
}

TotalTaxesAndFeesView::TotalTaxesAndFeesView(CartAmounts amounts)
    : m_amounts(std::move(amounts))
    , m_topLineOrnament(ornament(ColorType::systemFill, "topLineOrnament"))
    , m_bottomLineOrnament(ornament(ColorType::systemFill, "bottomLineOrnament"))
    , m_bottomOfTotalLineOrnament(ornament(ColorType::quaternarySystemFill, "bottomOfTotalLineOrnament"))
    , m_totalLabel(new QLabel)
    , m_totalCostLabel(new QLabel)
{
    setObjectName("TotalTaxesAndFeesView");
    ui::setTypeName(this, typeId());
    const auto& config = Paysheet::config();
    m_totalLabel->setObjectName("totalLabel");
    m_totalCostLabel->setObjectName("totalCostLabel");
    LabelMetrics::style(m_totalLabel, config.systemFont15, colorOf(ColorType::label), Qt::AlignLeft | Qt::AlignVCenter, false);
    LabelMetrics::style(m_totalCostLabel, config.systemFont15, colorOf(ColorType::label), Qt::AlignCenter, true);
    makeItems();
}

TotalTaxesAndFeesView::~TotalTaxesAndFeesView()
{
    // Without rows the ornaments and total labels were never added; they are still ours.
    for (QWidget* view : std::initializer_list<QWidget*>{m_topLineOrnament, m_bottomLineOrnament, m_totalLabel, m_totalCostLabel,
             m_bottomOfTotalLineOrnament})
        if (!view->parentWidget())
            delete view;
}

void TotalTaxesAndFeesView::makeItems()
{
    const std::pair<const std::optional<Amount>*, const char*> rows[] = {
        {&m_amounts.tax, "PAYSHEET_PAYNOW_TAX"},
        {&m_amounts.shippingAndHandling, "PAYSHEET_PAYNOW_SHIPPING_AND_HANDLING"},
        {&m_amounts.handlingFee, "PAYSHEET_PAYNOW_HANDLING"},
        {&m_amounts.insurance, "PAYSHEET_PAYNOW_INSURANCE"},
    };
    for (const auto& [amount, key] : rows)
        if (*amount && (*amount)->currencyFormatSymbolISOCurrency())
            m_items.push_back({L10n(key).text(), QString::fromStdString(*(*amount)->currencyFormatSymbolISOCurrency())});
}

void TotalTaxesAndFeesView::addRowViews()
{
    for (QWidget* view : std::initializer_list<QWidget*>{m_topLineOrnament, m_bottomLineOrnament, m_totalLabel, m_totalCostLabel,
             m_bottomOfTotalLineOrnament})
        ui::addSubview(this, view);
    const auto& config = Paysheet::config();
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        RowLabels row{new QLabel, new QLabel};
        LabelMetrics::style(row.itemLabel, config.systemFont15, colorOf(ColorType::label), Qt::AlignLeft | Qt::AlignVCenter, false);
        LabelMetrics::style(row.costLabel, config.systemFont15, colorOf(ColorType::label), Qt::AlignRight | Qt::AlignVCenter, false);
        row.itemLabel->setObjectName(QStringLiteral("feeTitleLabel%1").arg(i));
        row.costLabel->setObjectName(QStringLiteral("feeCostLabel%1").arg(i));
        ui::addSubview(this, row.itemLabel);
        ui::addSubview(this, row.costLabel);
        m_labels.push_back(row);
    }
}

void TotalTaxesAndFeesView::fillTexts()
{
    for (std::size_t i = 0; i < m_items.size() && i < m_labels.size(); ++i) {
        m_labels[i].itemLabel->setText(m_items[i].title);
        m_labels[i].costLabel->setText(m_items[i].cost);
    }
    m_totalLabel->setText(L10n("PAYSHEET_PAYNOW_TOTAL").text());
    const auto& total = m_amounts.total;
    m_totalCostLabel->setText(QString::fromStdString(total ? total->currencyFormatSymbolISOCurrency().value_or("") : ""));
}

void TotalTaxesAndFeesView::activateRowConstraints()
{
    m_laidOut = true;
    resizeEvent(nullptr);
}

double TotalTaxesAndFeesView::desiredHeight()
{
    if (m_items.empty())
        return 0.0;
    double sum = 0;
    for (const auto& row : m_labels)
        sum += LabelMetrics::naturalSize(row.itemLabel).height();
    const double counted = sum + double(m_items.size() - 1) * 8 + 16 + 8 + 1 + 3 + 1 + 20 + 20 + 4;
    // Where the layout puts the total's bottom, with the ornament under it: a cost in a taller font than
    // its title moves the rows down further than the titles alone say, and the total must not be cut.
    double y = 1 + 16;
    double lastBottom = y;
    for (const auto& row : m_labels) {
        const double title = LabelMetrics::naturalSize(row.itemLabel).height();
        const double cost = LabelMetrics::naturalSize(row.costLabel).height();
        lastBottom = y + title;
        y = y + (title + cost) / 2 + cost / 2 + 8;
    }
    const double totalRow = std::max(LabelMetrics::naturalSize(m_totalLabel).height(),
        LabelMetrics::naturalSize(m_totalCostLabel).height());
    const double laidOut = lastBottom + 3 + 1 + 15 + totalRow + 8 + 3 + 8;
    return std::max(counted, std::ceil(laidOut));
}

void TotalTaxesAndFeesView::resizeEvent(QResizeEvent*)
{
    if (!m_laidOut || m_labels.empty())
        return;
    const double w = width();
    ui::setFrame(m_topLineOrnament, QRectF(16, 0, std::max(0.0, w - 32), 1));
    double y = 1 + 16;
    double lastBottom = y;
    for (const auto& row : m_labels) {
        const QSizeF title = LabelMetrics::naturalSize(row.itemLabel);
        const QSizeF cost = LabelMetrics::naturalSize(row.costLabel);
        const double costW = std::ceil(cost.width());
        ui::setFrame(row.itemLabel, QRectF(16, y, std::max(0.0, w - 32 - costW - 8), title.height()));
        ui::setFrame(row.costLabel, QRectF(w - 16 - costW, y + (title.height() - cost.height()) / 2, costW, cost.height()));
        lastBottom = y + title.height();
        y = y + (title.height() + cost.height()) / 2 + cost.height() / 2 + 8;
    }
    const double lineTop = lastBottom + 3;
    ui::setFrame(m_bottomLineOrnament, QRectF(16, lineTop, std::max(0.0, w - 32), 1));
    const QSizeF total = LabelMetrics::naturalSize(m_totalLabel);
    const QSizeF totalCost = LabelMetrics::naturalSize(m_totalCostLabel);
    const double totalTop = lineTop + 1 + 15;
    const double totalCostW = std::ceil(totalCost.width());
    ui::setFrame(m_totalLabel, QRectF(16, totalTop, std::max(0.0, w - 32 - totalCostW - 8), total.height()));
    ui::setFrame(m_totalCostLabel, QRectF(w - 16 - totalCostW, totalTop + (total.height() - totalCost.height()) / 2, totalCostW, totalCost.height()));
    ui::setFrame(m_bottomOfTotalLineOrnament, QRectF(0, height() - 3 - 8, w, 8));
}

void TotalTaxesAndFeesView::willChangeHeight(HeightChange change, bool, double, const AnimationAdder& animation, const CompletionAdder&)
{
    if (change != HeightChange::noChange)
        LabelMetrics::fade(animation, this, 0.0);
}

void TotalTaxesAndFeesView::didChangeHeight(HeightChange change, bool, double, const AnimationAdder& animation, const CompletionAdder&)
{
    if (change != HeightChange::noChange)
        LabelMetrics::fade(animation, this, 1.0);
}

} // namespace molvan
