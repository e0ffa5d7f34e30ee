#include "models/session/ThreeDomainSecureContingency.h"

#include "models/core/TextForm.h"
#include "models/payload/GQLGenericURL.h"
#include "platform/json/KeyedReader.h"

namespace molvan {

using models::Redact;

json::Decoded<ThreeDomainSecureContingency> ThreeDomainSecureContingency::decode(const json::Value& value, const json::Path& path)
{
    json::KeyedReader in(value, path);
    ThreeDomainSecureContingency out;
    out.m_status = in.optional<APICallStatus>("status");
    out.m_encryptedId = in.required<std::string>("encryptedId");
    out.m_redirectUrl = urlOf(in.optional<GQLGenericURL>("redirectUrl"));
    out.m_method = in.optional<HTTPMethod>("method");
    out.m_parameter = in.optional<std::string>("parameter");
    out.m_experience = in.optional<ThreeDSPaymentExperience>("experience");
    // The query does not select the parameters, so their absence must not fail the whole session.
    out.m_requestParams = in.defaulted<std::map<std::string, std::string>>("requestParams");
    return in.finish(std::move(out));
}

void ThreeDomainSecureContingency::describe(models::TextForm& form) const
{
    form.field("status", m_status);
    form.field("encryptedId", m_encryptedId, Redact::secret);
    form.field("redirectUrl", m_redirectUrl);
    form.field("method", m_method);
    form.field("parameter", m_parameter, Redact::secret);
    form.field("experience", m_experience);
    form.field("requestParams", m_requestParams, Redact::secret);
}

json::Decoded<ThreeDSResolution> ThreeDSResolution::decode(const json::Value& value, const json::Path& path)
{
    json::KeyedReader in(value, path);
    ThreeDSResolution out;
    out.m_paymentCard = in.optional<ThreeDSPaymentCardData>("paymentCard");
    out.m_contingencyContext = in.optional<ThreeDSContingencyContextData>("contingencyContext");
    out.m_type = in.optional<std::string>("type");
    out.m_resolutionName = in.required<std::string>("resolutionName");
    return in.finish(std::move(out));
}

void ThreeDSResolution::describe(models::TextForm& form) const
{
    form.field("type", m_type);
    form.field("resolutionName", m_resolutionName);
    form.field("paymentCard", m_paymentCard);
    form.field("contingencyContext", m_contingencyContext);
}

json::Decoded<ThreeDomainSecureResolutionContingency> ThreeDomainSecureResolutionContingency::decode(
    const json::Value& value, const json::Path& path)
{
    json::KeyedReader in(value, path);
    ThreeDomainSecureResolutionContingency out;
    out.m_resolution = in.optional<ThreeDSResolution>("resolution");
    out.m_name = in.optional<std::string>("name");
    out.m_causeName = in.required<std::string>("causeName");
    return in.finish(std::move(out));
}

void ThreeDomainSecureResolutionContingency::describe(models::TextForm& form) const
{
    form.field("name", m_name);
    form.field("causeName", m_causeName);
    form.field("resolution", m_resolution);
}

} // namespace molvan
