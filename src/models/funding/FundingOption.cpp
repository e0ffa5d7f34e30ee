#include "models/funding/FundingOption.h"

#include "platform/json/KeyedReader.h"
#include "models/core/TextForm.h"

namespace molvan {


json::Decoded<Plan> Plan::decode(const json::Value& value, const json::Path& path)
{
    json::KeyedReader in(value, path);
    Plan out;
    out.m_id = in.optional<std::string>("id");
    out.m_fundingSources = in.defaulted<std::vector<FundingSource>>("fundingSources");
    out.m_backupFundingInstrument = in.optional<FundingInstrument>("backupFundingInstrument");
    out.m_currencyConversion = in.optional<CurrencyConversion>("currencyConversion");
    out.m_isSelected = in.defaulted<bool>("isSelected", false);
    return in.finish(std::move(out));
}

void Plan::describe(models::TextForm& form) const
{
    form.field("id", m_id);
    form.field("fundingSources", m_fundingSources);
    form.field("backupFundingInstrument", m_backupFundingInstrument);
    form.field("currencyConversion", m_currencyConversion);
    form.field("isSelected", m_isSelected);
}

json::Decoded<PlanTypes> PlanTypes::decode(const json::Value& value, const json::Path& path)
{
    json::KeyedReader in(value, path);
    PlanTypes out;
    out.m_soloPlan = in.required<Plan>("soloPlan");
    out.m_splitPlans = in.defaulted<std::vector<Plan>>("splitPlans");
    return in.finish(std::move(out));
}

void PlanTypes::describe(models::TextForm& form) const
{
    form.field("soloPlan", m_soloPlan);
    form.field("splitPlans", m_splitPlans);
}

std::map<std::string, Plan> FundingOption::planMap() const
{
    std::map<std::string, Plan> out;
    for (const auto& [id, index] : m_planIndex)
        out.emplace(id, m_allPlans[index]);
    return out;
}

const Plan* FundingOption::planWithId(std::string_view id) const
{
    const auto it = m_planIndex.find(id);
    return it == m_planIndex.end() ? nullptr : &m_allPlans[it->second];
}

json::Decoded<FundingOption> FundingOption::decode(const json::Value& value, const json::Path& path)
{
    json::KeyedReader in(value, path);
    FundingOption out;
    out.m_id = in.optional<std::string>("id");
    out.m_fundingInstrument = in.required<FundingInstrument>("fundingInstrument");
    out.m_plans = in.required<PlanTypes>("plans");
    out.m_allPlans = in.defaulted<std::vector<Plan>>("allPlans");
    for (std::size_t i = 0; i < out.m_allPlans.size(); ++i) {
        if (const auto& id = out.m_allPlans[i].id())
            out.m_planIndex.insert_or_assign(*id, i); // the last plan with an id wins
    }
    return in.finish(std::move(out));
}

void FundingOption::describe(models::TextForm& form) const
{
    form.field("id", m_id);
    form.field("fundingInstrument", m_fundingInstrument);
    form.field("plans", m_plans);
    form.field("allPlans", m_allPlans);
}

} // namespace molvan
