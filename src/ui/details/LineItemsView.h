#pragma once

#include "ui/paysheet/ContentView.h"

#include <QLabel>
#include <QWidget>

#include <vector>

namespace molvan {

class CartItem;

// The cart's line items in the cart details: per item its name, its description under it in smaller
// dimmer type, and its price (the item's formatted total, as the server gave it; empty without one) on
// the name's line at the right. Built from the items, then driven by the panel through its four steps.
//
//   auto items = new LineItemsView(cart.items());
//   items->addRowLabels(); items->fillRowTexts(); items->pinToSuperview(); items->activateRowConstraints();
class LineItemsView final : public QWidget, public ContentView {
    Q_OBJECT
public:
    MOLVAN_STATIC_IDENTIFIABLE(LineItemsView)
    struct RowLabels {
        QLabel* itemLabel = nullptr;
        QLabel* itemDescriptionLabel = nullptr;
        QLabel* costLabel = nullptr;
    };

    explicit LineItemsView(std::vector<CartItem> items);
    ~LineItemsView() override;

    [[nodiscard]] const std::vector<CartItem>& items() const { return m_items; }
    [[nodiscard]] const std::vector<RowLabels>& labels() const { return m_labels; }

    void addRowLabels();
    void fillRowTexts();
    void pinToSuperview();
    void activateRowConstraints();

    // The widths the name and the description wrap at: the screen (the window the sheet is laid over,
    // whose width the sheet gives this view) less 16 (name) or 24 (description) points on each side; the
    // name also leaves room for its row's price.
    [[nodiscard]] static double maxItemWidth();
    [[nodiscard]] static double maxItemDetailsWidth();
    [[nodiscard]] double nameWidth(const RowLabels& row) const;
    // The name's width on a line `itemWidth` wide (the view's less the two 16-point margins).
    [[nodiscard]] static double nameWidth(const RowLabels& row, double itemWidth);

    QWidget* contentView() override { return this; }
    double desiredHeight() override;
    void willChangeHeight(HeightChange change, bool pageChange, double duration, const AnimationAdder& animation,
        const CompletionAdder& completion) override;
    void didChangeHeight(HeightChange change, bool pageChange, double duration, const AnimationAdder& animation,
        const CompletionAdder& completion) override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    std::vector<CartItem> m_items;
    std::vector<RowLabels> m_labels;
    bool m_laidOut = false;
};

} // namespace molvan
