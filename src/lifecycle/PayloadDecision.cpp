#include "lifecycle/PayloadDecision.h"

namespace molvan {

namespace {

std::string joined(const std::vector<std::string>& parts, const std::string& separator)
{
    std::string text;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i)
            text += separator;
        text += parts[i];
    }
    return text;
}

} // namespace

std::vector<std::string> PayloadDecision::issueList(const PayloadReadings& readings)
{
    std::vector<std::string> issues;
    if (readings.isBillingAgreement)
        issues.emplace_back("Billing agreement");
    if (readings.hasNoAvailableFI)
        issues.emplace_back("Financial Instruments");
    if (readings.hasNoAvailableShipping)
        issues.emplace_back("Shipping Addresses");
    if (!readings.unsupportedContingencies.empty())
        issues.push_back("Contingencies: " + joined(readings.unsupportedContingencies, ", "));
    return issues;
}

std::optional<PayloadDecision> PayloadDecision::unsupported(const PayloadReadings& readings)
{
    auto issues = issueList(readings);
    if (issues.empty())
        return std::nullopt;
    PayloadDecision decision;
    decision.reason = "native does not handle " + issues.front();
    decision.message = "Issues: " + joined(issues, "; ");
    decision.issues = std::move(issues);
    return decision;
}

} // namespace molvan
