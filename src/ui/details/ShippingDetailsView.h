#pragma once

#include "platform/ui/TableView.h"
#include "platform/ui/View.h"
#include "ui/details/ShippingDetailsVM.h"
#include "ui/foundation/ViewModel.h"
#include "ui/paysheet/ContentView.h"

#include <memory>

namespace molvan {

// The body of the shipping-details page: the table of the buyer's shipping addresses. A tap on a row
// chooses that address (ShippingDetailsVM::addressSelected), then puts the buyer's picture back in the
// header. Its height is 32 points plus its visible rows'. The rows of a payload are made when the list
// is first shown, laid out or measured (or its model asked for them), not while the payload is on its
// way to the home page.
//
//   auto list = ui::makeShared<ShippingDetailsView>();
//   QTest::mouseClick(list->cellForRow(1), Qt::LeftButton);
class ShippingDetailsView final : public ui::TableView, public ContentView, public ViewModelView {
    Q_OBJECT
public:
    MOLVAN_STATIC_IDENTIFIABLE(ShippingDetailsView)

    ShippingDetailsView();
    [[nodiscard]] static std::shared_ptr<ShippingDetailsView> create() { return ui::makeShared<ShippingDetailsView>(); }
    ~ShippingDetailsView() override;

    [[nodiscard]] ShippingDetailsVM& viewModel();
    [[nodiscard]] double headerHeight() const;
    [[nodiscard]] double rowHeight(int row) const;

    QWidget* contentView() override { return this; }
    double desiredHeight() override;
    bool isVisible() override { return true; }
    void willChangeHeight(HeightChange change, bool pageChange, double duration, const AnimationAdder& animation,
        const CompletionAdder& completion) override;
    void changingHeight(HeightChange change, bool pageChange, double duration, const AnimationAdder& animation,
        const CompletionAdder& completion) override;
    void didChangeHeight(HeightChange change, bool pageChange, double duration, const AnimationAdder& animation,
        const CompletionAdder& completion) override;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void setupUI();
    void rowSelected(int row);
    // The content views hosted by the visible cells, in table order.
    [[nodiscard]] std::vector<ContentView*> hostedViews() const;

    std::shared_ptr<ShippingDetailsVM> m_viewModel;
};

} // namespace molvan
