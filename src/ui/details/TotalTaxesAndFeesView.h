#pragma once

#include "models/funding/Amount.h"
#include "ui/paysheet/ContentView.h"

#include <QLabel>
#include <QString>
#include <QWidget>

#include <optional>
#include <vector>

namespace molvan {

class Cart;

// One row of the taxes and fees: its localised title and the amount as the server formatted it.
struct TotalTaxesAndFeesModel {
    QString title;
    QString cost;
    bool operator==(const TotalTaxesAndFeesModel&) const = default;
};

// The cart's six amounts as the cart details read them (the cart's own total, not the breakdown's).
struct CartAmounts {
    std::optional<Amount> handlingFee;
    std::optional<Amount> insurance;
    std::optional<Amount> shippingAndHandling;
    std::optional<Amount> subtotal;
    std::optional<Amount> tax;
    std::optional<Amount> total;

    [[nodiscard]] static CartAmounts of(const Cart& cart);
};

// Under the line items: a row for each of tax, shipping and handling, handling and insurance that has
// a formatted amount, between two thin lines; then the total line and an 8-point band. Without a row it
// stays empty (no lines, no total) and takes no room. Height: Σ row heights + (n − 1) × 8 + 73.
//
//   auto totals = new TotalTaxesAndFeesView(CartAmounts::of(cart));
//   if (!totals->items().empty()) { totals->addRowViews(); totals->fillTexts(); totals->activateRowConstraints(); }
class TotalTaxesAndFeesView final : public QWidget, public ContentView {
    Q_OBJECT
public:
    MOLVAN_STATIC_IDENTIFIABLE(TotalTaxesAndFeesView)
    struct RowLabels {
        QLabel* itemLabel = nullptr;
        QLabel* costLabel = nullptr;
    };

    explicit TotalTaxesAndFeesView(CartAmounts amounts);
    ~TotalTaxesAndFeesView() override;

    [[nodiscard]] const std::vector<TotalTaxesAndFeesModel>& items() const { return m_items; }
    [[nodiscard]] const std::vector<RowLabels>& labels() const { return m_labels; }
    [[nodiscard]] QLabel* totalLabel() const { return m_totalLabel; }
    [[nodiscard]] QLabel* totalCostLabel() const { return m_totalCostLabel; }
    [[nodiscard]] QWidget* topLineOrnament() const { return m_topLineOrnament; }
    [[nodiscard]] QWidget* bottomLineOrnament() const { return m_bottomLineOrnament; }
    [[nodiscard]] QWidget* bottomOfTotalLineOrnament() const { return m_bottomOfTotalLineOrnament; }

    void addRowViews();
    void fillTexts();
    void activateRowConstraints();

    QWidget* contentView() override { return this; }
    double desiredHeight() override;
    void willChangeHeight(HeightChange change, bool pageChange, double duration, const AnimationAdder& animation,
        const CompletionAdder& completion) override;
    void didChangeHeight(HeightChange change, bool pageChange, double duration, const AnimationAdder& animation,
        const CompletionAdder& completion) override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void makeItems();

    std::vector<TotalTaxesAndFeesModel> m_items;
    std::vector<RowLabels> m_labels;
    CartAmounts m_amounts;
    QWidget* m_topLineOrnament;
    QWidget* m_bottomLineOrnament;
    QWidget* m_bottomOfTotalLineOrnament;
    QLabel* m_totalLabel;
    QLabel* m_totalCostLabel;
    bool m_laidOut = false;
};

} // namespace molvan
