#pragma once

#include "platform/ui/View.h"
#include "ui/details/TotalTaxesAndFeesView.h"
#include "ui/paysheet/ContentView.h"

#include <QWidget>

#include <memory>

#include <optional>
#include <vector>

namespace molvan {

class CartItem;
class LineItemsView;

// The panel under the amount row that lists the cart: its line items, then the taxes and fees with the
// total. Closed at first and after every payload that carries a cart (which also rebuilds it); every
// toggleCartDetailsView opens or closes it and asks the sheet to lay the home page out again. Its
// children fade out and back in while the sheet changes height.
//
//   auto cart = ui::makeShared<CartDetailsView>();
//   Events::fire(EventTypeData::toggleCartDetailsView{});   // open
//   cart->desiredHeight();                                  // items + taxes and fees
class CartDetailsView final : public QWidget, public ContentView {
    Q_OBJECT
public:
    MOLVAN_STATIC_IDENTIFIABLE(CartDetailsView)

    CartDetailsView();
    [[nodiscard]] static std::shared_ptr<CartDetailsView> create() { return ui::makeShared<CartDetailsView>(); }
    ~CartDetailsView() override;

    void update(const std::optional<std::vector<CartItem>>& items, const std::optional<CartAmounts>& amounts);

    [[nodiscard]] LineItemsView* itemsView() const { return m_itemsView; }
    [[nodiscard]] TotalTaxesAndFeesView* totalTaxesAndFeesView() const { return m_totalTaxesAndFeesView; }
    [[nodiscard]] double totalsHeight() const;
    void setOpen(bool open) { m_isVisible = open; }

    // Presents the home page.
    static void navigateHome();

    QWidget* contentView() override { return this; }
    double desiredHeight() override;
    bool isVisible() override { return m_isVisible; }
    void willChangeHeight(HeightChange change, bool pageChange, double duration, const AnimationAdder& animation,
        const CompletionAdder& completion) override;
    void didChangeHeight(HeightChange change, bool pageChange, double duration, const AnimationAdder& animation,
        const CompletionAdder& completion) override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void registerListeners();
    void activateChildConstraints();

    bool m_isVisible = false;
    LineItemsView* m_itemsView = nullptr;
    TotalTaxesAndFeesView* m_totalTaxesAndFeesView = nullptr;
};

} // namespace molvan
