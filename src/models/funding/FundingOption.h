#pragma once

#include "models/funding/CurrencyConversion.h"
#include "models/funding/FundingInstrument.h"

#include <map>
#include <vector>

namespace molvan {

// One way to pay the order with an instrument: its funding sources, backup instrument, currency
// conversion, and whether the server marks it as the selected plan.
class Plan {
public:
    static constexpr std::string_view typeName = "GQLPlan";

    [[nodiscard]] const std::optional<std::string>& id() const { return m_id; }
    [[nodiscard]] const std::vector<FundingSource>& fundingSources() const { return m_fundingSources; }
    [[nodiscard]] const std::optional<FundingInstrument>& backupFundingInstrument() const { return m_backupFundingInstrument; }
    [[nodiscard]] const std::optional<CurrencyConversion>& currencyConversion() const { return m_currencyConversion; }
    [[nodiscard]] bool isSelected() const { return m_isSelected; }

    friend bool operator==(const Plan&, const Plan&) = default;

    [[nodiscard]] static json::Decoded<Plan> decode(const json::Value& value, const json::Path& path);
    void describe(models::TextForm& form) const;

private:
    std::optional<std::string> m_id;
    std::vector<FundingSource> m_fundingSources;
    std::optional<FundingInstrument> m_backupFundingInstrument;
    std::optional<CurrencyConversion> m_currencyConversion;
    bool m_isSelected = false;
};

using GQLPlan = Plan;

// A funding option's arrangement of plans: one solo plan and the split plans (which the payload
// sends with their id only; the full plans are in the option's plan map).
class PlanTypes {
public:
    static constexpr std::string_view typeName = "GQLPlanTypes";

    [[nodiscard]] const Plan& soloPlan() const { return m_soloPlan; }
    [[nodiscard]] const std::vector<Plan>& splitPlans() const { return m_splitPlans; }

    friend bool operator==(const PlanTypes&, const PlanTypes&) = default;

    [[nodiscard]] static json::Decoded<PlanTypes> decode(const json::Value& value, const json::Path& path);
    void describe(models::TextForm& form) const;

private:
    Plan m_soloPlan;
    std::vector<Plan> m_splitPlans;
};

using GQLPlanTypes = PlanTypes;

// One funding instrument with the plans it can pay by. The full plans ("allPlans") are indexed by id
// while decoding, so a reader holding a solo or split plan finds the full plan of the same id:
//
//   for (const Plan& split : option.plans().splitPlans())
//       if (const Plan* full = option.planWithId(split.id().value_or(""))) rows(full->fundingSources());
//
// Funding options compare by id alone.
class FundingOption {
public:
    static constexpr std::string_view typeName = "GQLFundingOption";

    [[nodiscard]] const FundingInstrument& fundingInstrument() const { return m_fundingInstrument; }
    [[nodiscard]] const PlanTypes& plans() const { return m_plans; }
    [[nodiscard]] const std::vector<Plan>& allPlans() const { return m_allPlans; }
    // Plan id -> the last plan of allPlans carrying it; plans without an id have no entry.
    [[nodiscard]] std::map<std::string, Plan> planMap() const;
    // The plan the map holds under `id`, without copying; null when there is none.
    [[nodiscard]] const Plan* planWithId(std::string_view id) const;
    [[nodiscard]] const std::optional<std::string>& id() const { return m_id; }

    friend bool operator==(const FundingOption& a, const FundingOption& b) { return a.m_id == b.m_id; }

    [[nodiscard]] static json::Decoded<FundingOption> decode(const json::Value& value, const json::Path& path);
    void describe(models::TextForm& form) const;

private:
    std::optional<std::string> m_id;
    FundingInstrument m_fundingInstrument;
    PlanTypes m_plans;
    std::vector<Plan> m_allPlans;
    // Indices into m_allPlans, so copies of an option stay self-contained.
    std::map<std::string, std::size_t, std::less<>> m_planIndex;
};

using GQLFundingOption = FundingOption;

} // namespace molvan
