#pragma once

#include "ui/foundation/ViewModel.h"
#include "ui/funding/BalanceEntry.h"

#include <map>
#include <string>
#include <vector>

namespace molvan {

// How the split-balance view and its rows see their model: the entries to show, the plans of the
// selected card, the switch state per funding instrument, and the rule that finds the plan matching
// the switches that are on.
class BalanceViewModel : public ViewModel {
public:
    using RowStorage = std::map<std::string, bool>;

    [[nodiscard]] virtual const std::vector<BalanceEntry>& balances() const = 0;
    [[nodiscard]] virtual const std::vector<PlanPtr>& allPlans() const = 0;
    virtual void setAllPlans(std::vector<PlanPtr> plans) = 0;
    // Read, replaced and updated key by key by the view.
    [[nodiscard]] virtual RowStorage& selectedRowStorage() = 0;
    [[nodiscard]] virtual const RowStorage& selectedRowStorage() const = 0;

    // Whether `plan` matches `selectedCount` switched-on instruments: +1 for each of its sources'
    // instrument ids that is on, -1 for any other; the plan matches when the sum equals the count. A
    // plan naming no instrument id matches only a count of 0.
    [[nodiscard]] virtual bool planMatches(const Plan& plan, int selectedCount) const = 0;
    // The first plan of allPlans() that matches the instruments switched on; null when none does.
    [[nodiscard]] virtual PlanPtr planForSelectedRows() const = 0;
};

} // namespace molvan
