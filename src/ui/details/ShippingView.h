#pragma once

#include "platform/ui/View.h"
#include "ui/details/ShippingViewVM.h"
#include "ui/paysheet/ContentView.h"

#include <QLabel>
#include <QWidget>

#include <memory>

namespace molvan {

namespace ui {
class ImageView;
}

// A shipping-address row: the shipping icon, the buyer's name (after the ship-to prompt on the home
// page) over the one-line address, and a chevron or check mark at the right. The home page's row makes
// its own model, which follows the bus; a tap on it opens the shipping-details page. The rows of the
// address list take a model filled from their address.
//
//   auto row = ui::makeShared<ShippingView>();                       // the home page's row
//   auto listRow = ui::makeShared<ShippingView>(ShippingViewVM::make(address));
class ShippingView final : public QWidget, public ContentView, public ViewModelView, public ActionableRow {
    Q_OBJECT
public:
    MOLVAN_STATIC_IDENTIFIABLE(ShippingView)

    ShippingView();
    [[nodiscard]] static std::shared_ptr<ShippingView> create() { return ui::makeShared<ShippingView>(); }
    explicit ShippingView(std::shared_ptr<ShippingViewModel> viewModel);
    ~ShippingView() override;

    [[nodiscard]] ShippingViewModel& viewModel();

    [[nodiscard]] QLabel* shipToAndFullNameLabel() const { return m_shipToAndFullNameLabel; }
    [[nodiscard]] QLabel* fullAddressLabel() const { return m_fullAddressLabel; }
    [[nodiscard]] ui::ImageView* iconImage() const { return m_iconImage; }
    [[nodiscard]] ui::ImageView* accessoryView() const { return m_accessoryView; }

    // The width the row's texts wrap at: the row's width less the icon, the accessory and their gaps;
    // without a width, at the width the sheet gives the row.
    [[nodiscard]] double textWidth() const;
    [[nodiscard]] static double textWidth(double rowWidth);

    void updateData() override;

    QWidget* contentView() override { return this; }
    double desiredHeight() override;
    bool isVisible() override;
    bool isPaysheetRow() const override { return true; }
    bool canSelectRow() const override;
    void didSelectRow() override;
    void willChangeHeight(HeightChange change, bool pageChange, double duration, const AnimationAdder& animation,
        const CompletionAdder& completion) override;
    void didChangeHeight(HeightChange change, bool pageChange, double duration, const AnimationAdder& animation,
        const CompletionAdder& completion) override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void makeSubviews();
    void setupUI();

    QLabel* m_shipToAndFullNameLabel;
    QLabel* m_fullAddressLabel;
    ui::ImageView* m_iconImage;
    QWidget* m_titleContainer;
    ui::ImageView* m_accessoryView;
    std::shared_ptr<ShippingViewModel> m_viewModel;
};

} // namespace molvan
