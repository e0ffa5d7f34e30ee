#pragma once

#include "ui/details/ShippingView.h"
#include "ui/paysheet/PaysheetContainerView.h"

#include <QImage>

#include <map>
#include <memory>
#include <vector>

namespace molvan {

class ShippingAddress;
namespace ui {
class TableView;
}

// The model and data source of the shipping-address list: one row per address of the last successful
// payload ("Get Shipping Address List"), each a ShippingView with its own model, the recorded address
// (the first one marked selected) carrying the check mark. Once attached to its table, a new payload
// updates the table row by row (reload in place with a fade, delete sliding left, insert sliding
// right); before that it only replaces its rows, and attaching reloads the table whole.
//
// addressSelected moves the check mark, fires shippingAddressChanged with that row's address (which the
// mutation state records for the approval), records the tap and presents the home page. A row number
// outside the list is logged and ignored.
//
//   auto model = ShippingDetailsVM::make();
//   model->attach(table);
//   model->addressSelected(1);
class ShippingDetailsVM final : public ContainerViewModel, public std::enable_shared_from_this<ShippingDetailsVM> {
public:
    static constexpr const char* listenerId = "Get Shipping Address List";

    [[nodiscard]] static std::shared_ptr<ShippingDetailsVM> make();
    ~ShippingDetailsVM() override;

    // The table to keep in step; reloads it whole. Null detaches.
    void attach(ui::TableView* table);
    [[nodiscard]] bool isAttached() const { return m_table != nullptr; }

    [[nodiscard]] const std::vector<std::shared_ptr<ShippingViewModel>>& shippingModels() const { return m_shippingModels; }
    [[nodiscard]] const std::vector<std::shared_ptr<const ShippingAddress>>& addresses() const { return m_addresses; }
    [[nodiscard]] const std::vector<std::shared_ptr<ShippingView>>& shippingViews() const { return m_shippingViews; }
    [[nodiscard]] static QImage checkMark();

    // ContainerViewModel
    std::optional<QString> headerTitle() const override { return std::nullopt; }
    ContentViews views() const override;
    QWidget* cellForRow(int row) override;
    [[nodiscard]] int numberOfRows() const { return int(m_shippingModels.size()); }

    void addressSelected(int index);

    ShippingDetailsVM() = default;

private:
    void registerListener();
    void replaceRows(std::vector<std::shared_ptr<const ShippingAddress>> addresses);

    ui::TableView* m_table = nullptr;
    std::vector<std::shared_ptr<ShippingViewModel>> m_shippingModels;
    std::vector<std::shared_ptr<const ShippingAddress>> m_addresses;
    std::vector<std::shared_ptr<ShippingView>> m_shippingViews;
    std::map<const ShippingView*, std::unique_ptr<PaysheetContainerCell>> m_cells;
};

} // namespace molvan
