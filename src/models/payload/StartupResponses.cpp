#include "models/payload/StartupResponses.h"

#include "models/core/TextForm.h"
#include "platform/json/KeyedReader.h"

namespace molvan {

json::Decoded<LSATResult> LSATResult::decode(const json::Value& value, const json::Path& path)
{
    json::KeyedReader in(value, path);
    LSATResult out;
    out.m_upgradeLowScopeAccessToken = in.nested("data").required<bool>("upgradeLowScopeAccessToken");
    out.m_correlationID = in.nested("extensions").required<std::string>("correlationId");
    return in.finish(std::move(out));
}

void LSATResult::describe(models::TextForm& form) const
{
    form.field("upgradeLowScopeAccessToken", m_upgradeLowScopeAccessToken);
    form.field("correlationID", m_correlationID);
}

json::Decoded<ClientConfigResponse> ClientConfigResponse::decode(const json::Value& value, const json::Path& path)
{
    json::KeyedReader in(value, path);
    ClientConfigResponse out;
    out.m_updateClientConfig = in.nested("data").lenient<std::string>("updateClientConfig");
    out.m_correlationId = in.nested("extensions").required<std::string>("correlationId");
    return in.finish(std::move(out));
}

void ClientConfigResponse::describe(models::TextForm& form) const
{
    form.field("updateClientConfig", m_updateClientConfig, models::Redact::token);
    form.field("correlationId", m_correlationId);
}

json::Decoded<EligibilityResponse> EligibilityResponse::decode(const json::Value& value, const json::Path& path)
{
    json::KeyedReader in(value, path);
    EligibilityResponse out;
    auto data = in.nested("data");
    auto sdk = data.nested("mobileSDKEligibility");
    auto molvan = sdk.nested("molvan");
    // "extensions" is opened before any field is read, so its absence is the error reported.
    auto extensions = in.nested("extensions");
    out.m_eligibility = molvan.required<bool>("eligibility");
    if (!molvan.failed() && !out.m_eligibility)
        out.m_ineligibilityReason = molvan.defaulted<std::string>("ineligibilityReason");
    out.m_correlationId = extensions.required<std::string>("correlationId");
    return in.finish(std::move(out));
}

void EligibilityResponse::describe(models::TextForm& form) const
{
    form.field("eligibility", m_eligibility);
    form.field("ineligibilityReason", m_ineligibilityReason);
    form.field("correlationId", m_correlationId);
}

} // namespace molvan
