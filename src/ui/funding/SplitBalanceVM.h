#pragma once

#include "ui/funding/BalanceViewModel.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace molvan {

class CheckoutSession;
class FundingOption;
class UserCheckoutResult;
class ViewModelView;

// The model behind the split-balance rows. From every successful payload it collects the balance
// sources of the funding options' split plans, one row per balance currency, and tells its view to
// rebuild; it keeps the switch state per funding instrument and finds the plan that matches the
// switches that are on.
//
// Every payload replaces what an earlier one built (rows, plans and switch states): a payload fired
// again after a currency-conversion answer or a log-out shows one set of rows, never two.
//
//   auto model = SplitBalanceVM::create(view);   // replays the last payload into view->updateData()
//   model->selectedRowStorage()["FI-BALANCE-USD"] = false;
//   PlanPtr plan = model->planForSelectedRows();
class SplitBalanceVM final : public BalanceViewModel, public std::enable_shared_from_this<SplitBalanceVM> {
public:
    // The payload listener's id, shared by every instance, so a newer model takes over from an older.
    static constexpr const char* listenerId = "MolvanCheckoutInternal.SplitBalanceVM";
    static constexpr const char* shutdownListenerId = "Split Balance: Shutdown SDK";

    // `view` is told to refresh after each rebuild and to reset at shutdown; it must outlive the model
    // or call detachView() first. Registers the listeners, whose replay may refresh the view at once.
    [[nodiscard]] static std::shared_ptr<SplitBalanceVM> create(ViewModelView* view);

    void detachView() { m_view = nullptr; }

    // Rebuilds the rows from the answer's checkout session and refreshes the view.
    void update(const std::shared_ptr<const UserCheckoutResult>& result);

    // The balance rows by currency, in the order the currencies were met.
    [[nodiscard]] const std::vector<std::pair<std::string, StoredRow>>& idStore() const { return m_idStore; }

    const std::vector<BalanceEntry>& balances() const override { return m_balances; }
    const std::vector<PlanPtr>& allPlans() const override { return m_allPlans; }
    void setAllPlans(std::vector<PlanPtr> plans) override { m_allPlans = std::move(plans); }
    RowStorage& selectedRowStorage() override { return m_selectedRowStorage; }
    const RowStorage& selectedRowStorage() const override { return m_selectedRowStorage; }
    bool planMatches(const Plan& plan, int selectedCount) const override;
    PlanPtr planForSelectedRows() const override;

    SplitBalanceVM(const SplitBalanceVM&) = delete;
    SplitBalanceVM& operator=(const SplitBalanceVM&) = delete;

private:
    explicit SplitBalanceVM(ViewModelView* view) : m_view(view) {}
    void registerListeners();
    void buildStore(const CheckoutSession& session, const std::shared_ptr<const UserCheckoutResult>& owner);
    void buildStore(const Plan& plan, const FundingOption& option, const std::shared_ptr<const UserCheckoutResult>& owner);
    void buildBalanceEntries();
    [[nodiscard]] StoredRow* row(const std::string& currency);

    ViewModelView* m_view;
    std::vector<BalanceEntry> m_balances;
    std::vector<std::pair<std::string, StoredRow>> m_idStore;
    std::vector<PlanPtr> m_allPlans;
    RowStorage m_selectedRowStorage;
};

} // namespace molvan
