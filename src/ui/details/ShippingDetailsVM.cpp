#include "ui/details/ShippingDetailsVM.h"

#include "analytics/TrackUser.h"
#include "events/Events.h"
#include "models/payload/UserCheckoutResult.h"
#include "platform/log/Log.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/View.h"
#include "ui/foundation/ImageAsset.h"
#include "ui/paysheet/Paysheet.h"

#include <utility>

namespace molvan {

std::shared_ptr<ShippingDetailsVM> ShippingDetailsVM::make()
{
    auto model = std::make_shared<ShippingDetailsVM>();
    model->registerListener();
    return model;
}

ShippingDetailsVM::~ShippingDetailsVM()
{
    for (auto& [view, cell] : m_cells)
        ui::detachSharedSubviews(cell.get());
}

QImage ShippingDetailsVM::checkMark()
{
    return image(ImageAsset::checkmark);
}

void ShippingDetailsVM::registerListener()
{
    std::weak_ptr<ShippingDetailsVM> weak = weak_from_this();
    Events::listenFor<EventTypeData::gqlPayload>(listenerId, EventPlayback::lastSuccessful,
        [weak](const EventTypeData::gqlPayload& payload, const ErrorPtr&) {
            if (!payload.result || !*payload.result)
                return;
            auto self = weak.lock();
            if (!self)
                return;
            const std::shared_ptr<const UserCheckoutResult>& result = *payload.result;
            std::vector<std::shared_ptr<const ShippingAddress>> addresses;
            for (const ShippingAddress& address : result->data().checkoutSession().shippingAddresses())
                addresses.push_back(std::shared_ptr<const ShippingAddress>(result, &address));
            // Off screen and still empty, the table need not change: the rows wait for their first need.
            const bool live = self->m_table && (self->m_table->QWidget::isVisible() || self->m_table->numberOfRows() > 0);
            if (!live) {
                self->m_unbuilt = std::move(addresses);
                return;
            }
            self->m_unbuilt.reset();
            self->replaceRows(std::move(addresses), self->m_table);
        });
}

bool ShippingDetailsVM::buildPending() const
{
    if (!m_unbuilt)
        return false;
    auto addresses = std::move(*m_unbuilt);
    m_unbuilt.reset();
    // The table shows no rows while they wait, so none of its cells go with the old ones.
    replaceRows(std::move(addresses), nullptr);
    return true;
}

void ShippingDetailsVM::makeRows() const
{
    if (buildPending() && m_table)
        m_table->reloadData();
}

int ShippingDetailsVM::numberOfRows() const
{
    buildPending();
    return int(m_shippingModels.size());
}

const std::vector<std::shared_ptr<ShippingViewModel>>& ShippingDetailsVM::shippingModels() const
{
    makeRows();
    return m_shippingModels;
}

const std::vector<std::shared_ptr<const ShippingAddress>>& ShippingDetailsVM::addresses() const
{
    makeRows();
    return m_addresses;
}

const std::vector<std::shared_ptr<ShippingView>>& ShippingDetailsVM::shippingViews() const
{
    makeRows();
    return m_shippingViews;
}

void ShippingDetailsVM::replaceRows(std::vector<std::shared_ptr<const ShippingAddress>> addresses, ui::TableView* table) const
{
    // The check mark goes on the address the approval will carry: the first one marked selected.
    const ShippingAddress* recorded = nullptr;
    for (const auto& address : addresses)
        if (address->isSelected()) {
            recorded = address.get();
            break;
        }
    std::vector<std::shared_ptr<ShippingViewModel>> models;
    std::vector<std::shared_ptr<ShippingView>> views;
    for (const auto& address : addresses) {
        auto model = ShippingViewVM::make(*address);
        model->setShippingIcon(std::nullopt);
        model->setShipToPromt(QString());
        auto view = ui::makeShared<ShippingView>(model);
        view->accessoryView()->setImage(checkMark());
        ui::setHidden(view->accessoryView(), address.get() != recorded);
        models.push_back(std::move(model));
        views.push_back(std::move(view));
    }

    const int oldCount = int(m_shippingModels.size());
    const int newCount = int(models.size());
    m_addresses = std::move(addresses);
    m_shippingViews = std::move(views);
    // The old cells stay alive until the table has let go of them (below, when this scope ends).
    const auto oldCells = std::exchange(m_cells, {});
    if (table)
        table->beginUpdates();
    m_shippingModels = std::move(models);
    if (!table)
        return;
    std::vector<int> reloaded, deleted, inserted;
    for (int i = 0; i < std::min(oldCount, newCount); ++i)
        reloaded.push_back(i);
    for (int i = newCount; i < oldCount; ++i)
        deleted.push_back(i);
    for (int i = oldCount; i < newCount; ++i)
        inserted.push_back(i);
    if (!reloaded.empty())
        table->reloadRows(reloaded, ui::RowAnimation::fade);
    if (!deleted.empty())
        table->deleteRows(deleted, ui::RowAnimation::left);
    if (!inserted.empty())
        table->insertRows(inserted, ui::RowAnimation::right);
    table->endUpdates();
}

void ShippingDetailsVM::attach(ui::TableView* table)
{
    m_table = table;
    // An empty table need not reload for rows that wait: it gets them whole when they are made.
    if (m_table && !(m_unbuilt && m_table->numberOfRows() == 0))
        m_table->reloadData();
}

ContentViews ShippingDetailsVM::views() const
{
    makeRows();
    return {m_shippingViews.begin(), m_shippingViews.end()};
}

QWidget* ShippingDetailsVM::cellForRow(int row)
{
    makeRows();
    if (row < 0 || std::size_t(row) >= m_shippingViews.size())
        return nullptr;
    const auto& view = m_shippingViews[std::size_t(row)];
    auto& cell = m_cells[view.get()];
    if (!cell) {
        cell = std::make_unique<PaysheetContainerCell>();
        cell->setContent(view);
    }
    return cell.get();
}

void ShippingDetailsVM::addressSelected(int index)
{
    makeRows();
    if (index < 0 || std::size_t(index) >= m_shippingViews.size() || std::size_t(index) >= m_addresses.size()) {
        log(LogLevel::log, {"ShippingDetailsVM: no address at row " + std::to_string(index) + " of "
            + std::to_string(m_addresses.size()) + "; the selection is ignored"});
        return;
    }
    for (const auto& view : m_shippingViews)
        ui::setHidden(view->accessoryView(), true);
    const auto& chosen = m_shippingViews[std::size_t(index)];
    ui::setHidden(chosen->accessoryView(), false);
    chosen->accessoryView()->setImage(image(ImageAsset::checkmark));
    Events::fire(EventTypeData::shippingAddressChanged{m_addresses[std::size_t(index)]});
    TrackUser::shippingAddressTapped(CodeLocation("ShippingDetailsVM", "addressSelected(index:)", __LINE__));
    Paysheet::presentPage(QStringLiteral("HomePage"));
}

} // namespace molvan
