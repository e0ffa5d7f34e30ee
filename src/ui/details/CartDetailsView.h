#pragma once

#include "models/session/Cart.h"
#include "platform/ui/View.h"
#include "ui/details/TotalTaxesAndFeesView.h"
#include "ui/paysheet/ContentView.h"

#include <QWidget>

#include <memory>

#include <optional>
#include <vector>

namespace molvan {

class LineItemsView;

// The panel under the amount row that lists the cart: its line items, then the taxes and fees with the
// total. Closed at first and after every payload that carries a cart (which also rebuilds it); every
// toggleCartDetailsView opens or closes it and asks the sheet to lay the home page out again. Its
// children fade out and back in while the sheet changes height. A closed panel takes no room, so the
// rows of a payload's cart are made when first needed (the panel opened or measured, or its parts
// asked for), not while the payload is on its way to the home page.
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

    [[nodiscard]] LineItemsView* itemsView();
    [[nodiscard]] TotalTaxesAndFeesView* totalTaxesAndFeesView();
    [[nodiscard]] double totalsHeight();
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
    // Makes the rows of the cart last given, if they are not made yet.
    void build();
    // Fades the items (part 0) or the taxes and fees (part 1); a part not made yet takes the value when made.
    void fadePart(int part, double alpha);
    void fadeChildren(const AnimationAdder& animation, double alpha);

    struct Cart {
        std::vector<CartItem> items;
        CartAmounts amounts;
    };

    bool m_isVisible = false;
    std::optional<Cart> m_unbuilt;
    std::optional<double> m_unbuiltAlpha[2];
    LineItemsView* m_itemsView = nullptr;
    TotalTaxesAndFeesView* m_totalTaxesAndFeesView = nullptr;
};

} // namespace molvan
