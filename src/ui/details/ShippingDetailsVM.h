#pragma once

#include "ui/details/ShippingView.h"
#include "ui/paysheet/PaysheetContainerView.h"

#include <QImage>

#include <map>
#include <memory>
#include <optional>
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
// The rows are made when first needed, not while a payload is on its way to the home page: a payload
// that finds no table, or a table off screen with no rows yet, only keeps its addresses. Asking for the
// rows, the views or a cell (or makeRows, which the table calls when it is shown, laid out or measured)
// makes them; the table, when attached, then reloads whole, as at attach. Once the table has rows, or
// while it is on screen, each payload updates it as above.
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

    // The table to keep in step; reloads it whole (an empty one waits for rows not made yet). Null detaches.
    void attach(ui::TableView* table);
    [[nodiscard]] bool isAttached() const { return m_table != nullptr; }

    [[nodiscard]] const std::vector<std::shared_ptr<ShippingViewModel>>& shippingModels() const;
    [[nodiscard]] const std::vector<std::shared_ptr<const ShippingAddress>>& addresses() const;
    [[nodiscard]] const std::vector<std::shared_ptr<ShippingView>>& shippingViews() const;
    // Makes the rows of the addresses last given, if they wait to be made, and reloads the table.
    void makeRows() const;
    // Whether the last payload's rows wait to be made.
    [[nodiscard]] bool rowsPending() const { return m_unbuilt.has_value(); }
    [[nodiscard]] static QImage checkMark();

    // ContainerViewModel
    std::optional<QString> headerTitle() const override { return std::nullopt; }
    ContentViews views() const override;
    QWidget* cellForRow(int row) override;
    // The table's row count; read first at every reload, it makes waiting rows without reloading again.
    [[nodiscard]] int numberOfRows() const;

    void addressSelected(int index);

    ShippingDetailsVM() = default;

private:
    void registerListener();
    // Replaces the rows; `table`, when given, follows row by row.
    void replaceRows(std::vector<std::shared_ptr<const ShippingAddress>> addresses, ui::TableView* table) const;
    // Makes the waiting rows, leaving the table as it is; whether there were any.
    bool buildPending() const;

    ui::TableView* m_table = nullptr;
    // The rows are made on first need (see above), from const readers too.
    mutable std::optional<std::vector<std::shared_ptr<const ShippingAddress>>> m_unbuilt;
    mutable std::vector<std::shared_ptr<ShippingViewModel>> m_shippingModels;
    mutable std::vector<std::shared_ptr<const ShippingAddress>> m_addresses;
    mutable std::vector<std::shared_ptr<ShippingView>> m_shippingViews;
    mutable std::map<const ShippingView*, std::unique_ptr<PaysheetContainerCell>> m_cells;
};

} // namespace molvan
