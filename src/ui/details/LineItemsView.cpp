#include "ui/details/LineItemsView.h"

#include "models/session/Cart.h"
#include "platform/ui/Screen.h"
#include "platform/ui/View.h"
#include "ui/details/LabelMetrics.h"
#include "ui/paysheet/Paysheet.h"

#include <cmath>

namespace molvan {

LineItemsView::LineItemsView(std::vector<CartItem> items)
    : m_items(std::move(items))
{
    setObjectName("LineItemsView");
    ui::setTypeName(this, typeId());
}

LineItemsView::~LineItemsView() = default;

double LineItemsView::maxItemWidth()
{
    return ui::Screen::bounds().width() - 16 - 16;
}

double LineItemsView::maxItemDetailsWidth()
{
    return ui::Screen::bounds().width() - 24 - 24;
}

void LineItemsView::addRowLabels()
{
    const auto& config = Paysheet::config();
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        RowLabels row{new QLabel, new QLabel, new QLabel};
        LabelMetrics::style(row.itemLabel, config.systemFont15, colorOf(ColorType::label), Qt::AlignLeft | Qt::AlignTop, true);
        LabelMetrics::style(row.itemDescriptionLabel, config.systemFont13, colorOf(ColorType::secondaryLabel),
            Qt::AlignLeft | Qt::AlignTop, true);
        LabelMetrics::style(row.costLabel, config.systemFont15, colorOf(ColorType::label), Qt::AlignRight | Qt::AlignVCenter, false);
        row.itemLabel->setObjectName(QStringLiteral("itemLabel%1").arg(i));
        row.itemDescriptionLabel->setObjectName(QStringLiteral("itemDescriptionLabel%1").arg(i));
        row.costLabel->setObjectName(QStringLiteral("itemCostLabel%1").arg(i));
        ui::addSubview(this, row.itemLabel);
        ui::addSubview(this, row.itemDescriptionLabel);
        ui::addSubview(this, row.costLabel);
        m_labels.push_back(row);
    }
}

void LineItemsView::fillRowTexts()
{
    for (std::size_t i = 0; i < m_items.size() && i < m_labels.size(); ++i) {
        const CartItem& item = m_items[i];
        m_labels[i].itemLabel->setText(QString::fromStdString(item.name()));
        m_labels[i].itemDescriptionLabel->setText(QString::fromStdString(item.itemDescription().value_or("")));
        // The price as the server formatted it: the line's total, else the unit price, else nothing.
        const Amount total = item.total();
        const Amount unitPrice = item.unitPrice();
        const auto& price = total.currencyFormatSymbolISOCurrency() ? total.currencyFormatSymbolISOCurrency()
                                                                    : unitPrice.currencyFormatSymbolISOCurrency();
        m_labels[i].costLabel->setText(QString::fromStdString(price.value_or("")));
    }
}

void LineItemsView::pinToSuperview()
{
    if (!ui::superview(this))
        return;
    QWidget* parent = ui::superview(this);
    ui::setFrame(this, QRectF(0, 0, ui::frame(parent).width(), desiredHeight()));
}

void LineItemsView::activateRowConstraints()
{
    m_laidOut = true;
    resizeEvent(nullptr);
}

double LineItemsView::nameWidth(const RowLabels& row) const
{
    return nameWidth(row, maxItemWidth());
}

double LineItemsView::nameWidth(const RowLabels& row, double itemWidth)
{
    // The name gives way to the price on its line, so it is measured at the width it really gets.
    const double cost = std::ceil(LabelMetrics::naturalSize(row.costLabel).width());
    return std::max(0.0, itemWidth - (cost > 0 ? cost + 8 : 0.0));
}

double LineItemsView::desiredHeight()
{
    if (m_items.empty())
        return 0.0;
    double sum = 0;
    for (const auto& row : m_labels)
        sum += LabelMetrics::fittedHeight(row.itemLabel, nameWidth(row))
            + LabelMetrics::fittedHeight(row.itemDescriptionLabel, maxItemDetailsWidth());
    return sum + double(m_items.size() - 1) * 8 + 16 + 8;
}

void LineItemsView::resizeEvent(QResizeEvent*)
{
    if (!m_laidOut)
        return;
    // The texts at the widths this view was given (the screen's, in the sheet), so that a name never
    // runs under its price, whatever the view's width.
    const double w = width();
    const double descW = std::max(0.0, w - 48);
    double y = 16;
    for (const auto& row : m_labels) {
        const double nameW = nameWidth(row, std::max(0.0, w - 32));
        const double nameH = LabelMetrics::fittedHeight(row.itemLabel, nameW);
        const double descH = LabelMetrics::fittedHeight(row.itemDescriptionLabel, descW);
        const double costW = std::ceil(LabelMetrics::naturalSize(row.costLabel).width());
        const double costH = LabelMetrics::naturalSize(row.costLabel).height();
        ui::setFrame(row.itemLabel, QRectF(16, y, nameW, nameH));
        ui::setFrame(row.costLabel, QRectF(w - 16 - costW, y + (nameH - costH) / 2, costW, costH));
        ui::setFrame(row.itemDescriptionLabel, QRectF(24, y + nameH, descW, descH));
        y += nameH + descH + 8;
    }
}

void LineItemsView::willChangeHeight(HeightChange change, bool, double, const AnimationAdder& animation, const CompletionAdder&)
{
    if (change != HeightChange::noChange)
        LabelMetrics::fade(animation, this, 0.0);
}

void LineItemsView::didChangeHeight(HeightChange change, bool, double, const AnimationAdder& animation, const CompletionAdder&)
{
    if (change != HeightChange::noChange)
        LabelMetrics::fade(animation, this, 1.0);
}

} // namespace molvan
