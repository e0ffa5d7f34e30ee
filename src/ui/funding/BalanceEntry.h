#pragma once

#include <QString>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace molvan {

class Plan;

// Plans travel shared: they point into the decoded payload that carries them, so a plan kept by a
// row or recorded as the buyer's choice keeps that payload alive.
using PlanPtr = std::shared_ptr<const Plan>;

// One balance currency as the split-balance model collects it from the split plans: the balance's
// funding instrument (from the first source met in that currency), the row's texts, and every split
// plan that pays with a balance in that currency.
struct StoredRow {
    std::optional<std::string> fundingInstrumentId;
    std::optional<QString> balanceMessage;
    std::optional<QString> disableMessage;
    std::vector<PlanPtr> plans;
};

// What one split-balance row shows: its text, whether its switch is on, whether it is disabled (switch
// hidden, text dimmed, alert button shown), the alert text, and the plans behind it. The row's switch
// state is recorded under fundingInstrumentId.
struct BalanceEntry {
    std::vector<PlanPtr> plans;
    std::optional<QString> message;
    std::optional<std::string> fundingInstrumentId;
    bool selected = true;
    bool disabled = false;
    std::optional<QString> disableMessage;
};

// What kind of card is selected, as the split-balance view keeps it: one with split plans, one
// without, or an entry with no funding option at all (the add-card entry).
enum class SplitPlanStatus { hasSplitPlan, hasNoSplitPlan, noPlan };

} // namespace molvan
