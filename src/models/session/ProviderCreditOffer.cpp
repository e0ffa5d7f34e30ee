#include "models/session/ProviderCreditOffer.h"

#include "models/core/TextForm.h"
#include "platform/json/KeyedReader.h"

namespace molvan {

json::Decoded<GQLTarqMRTrackingDetails> GQLTarqMRTrackingDetails::decode(const json::Value& value, const json::Path& path)
{
    json::KeyedReader in(value, path);
    GQLTarqMRTrackingDetails out;
    out.m_clickURL = in.optional<GQLGenericURL>("clickUrl");
    out.m_dismissURL = in.optional<GQLGenericURL>("dismissUrl");
    out.m_impressionURL = in.optional<GQLGenericURL>("impressionUrl");
    return in.finish(std::move(out));
}

void GQLTarqMRTrackingDetails::describe(models::TextForm& form) const
{
    form.field("clickURL", m_clickURL);
    form.field("dismissURL", m_dismissURL);
    form.field("impressionURL", m_impressionURL);
}

std::optional<url::Url> ProviderCreditOffer::clickURL() const
{
    return m_trackingDetails ? urlOf(m_trackingDetails->clickURL()) : std::nullopt;
}

std::optional<url::Url> ProviderCreditOffer::dismissURL() const
{
    return m_trackingDetails ? urlOf(m_trackingDetails->dismissURL()) : std::nullopt;
}

std::optional<url::Url> ProviderCreditOffer::impressionURL() const
{
    return m_trackingDetails ? urlOf(m_trackingDetails->impressionURL()) : std::nullopt;
}

json::Decoded<ProviderCreditOffer> ProviderCreditOffer::decode(const json::Value& value, const json::Path& path)
{
    json::KeyedReader in(value, path);
    ProviderCreditOffer out;
    out.m_referenceID = in.optional<std::string>("referenceId");
    out.m_trackingDetails = in.optional<GQLTarqMRTrackingDetails>("trackingDetails");
    return in.finish(std::move(out));
}

void ProviderCreditOffer::describe(models::TextForm& form) const
{
    form.field("referenceID", m_referenceID);
    form.field("trackingDetails", m_trackingDetails);
}

} // namespace molvan
