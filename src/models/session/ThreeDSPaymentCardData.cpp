#include "models/session/ThreeDSPaymentCardData.h"

#include "models/core/TextForm.h"
#include "models/payload/GQLGenericURL.h"
#include "platform/json/KeyedReader.h"

namespace molvan {

using models::Redact;

json::Decoded<ThreeDSPaymentCardData> ThreeDSPaymentCardData::decode(const json::Value& value, const json::Path& path)
{
    json::KeyedReader in(value, path);
    ThreeDSPaymentCardData out;
    out.m_billingAddress = in.optional<ShippingAddress>("billingAddress");
    out.m_id = in.optional<std::string>("id");
    out.m_type = in.required<CardIssuer>("type");
    out.m_number = in.optional<std::string>("number");
    out.m_encryptedNumber = in.required<std::string>("encryptedNumber");
    out.m_bankIdentificationNumber = in.optional<std::string>("bankIdentificationNumber");
    out.m_expireYear = in.optional<std::string>("expireYear");
    out.m_expireMonth = in.optional<std::string>("expireMonth");
    out.m_currencyCode = in.optional<std::string>("currencyCode");
    // The server spells sub-types in upper case, as it does for funding instruments.
    if (const auto wire = in.optionalIfKnown<GQLFundingInstrumentSubType>("cardProductClass"))
        out.m_cardProductClass = toPublic(*wire);
    out.m_partialFpan = in.required<bool>("partialFpan");
    return in.finish(std::move(out));
}

void ThreeDSPaymentCardData::describe(models::TextForm& form) const
{
    form.field("id", m_id, Redact::token);
    form.field("type", m_type);
    form.field("number", m_number, Redact::number);
    form.field("encryptedNumber", m_encryptedNumber, Redact::secret);
    form.field("bankIdentificationNumber", m_bankIdentificationNumber, Redact::secret);
    form.field("billingAddress", m_billingAddress);
    form.field("expireYear", m_expireYear, Redact::secret);
    form.field("expireMonth", m_expireMonth, Redact::secret);
    form.field("currencyCode", m_currencyCode);
    form.field("cardProductClass", m_cardProductClass);
    form.field("partialFpan", m_partialFpan);
}

json::Decoded<ThreeDSJwtSpecification> ThreeDSJwtSpecification::decode(const json::Value& value, const json::Path& path)
{
    json::KeyedReader in(value, path);
    ThreeDSJwtSpecification out;
    out.m_jwtIssuer = in.required<std::string>("jwtIssuer");
    out.m_jwtOrgUnitId = in.required<std::string>("jwtOrgUnitId");
    out.m_type = in.optional<std::string>("type");
    out.m_jwtDuration = in.required<std::string>("jwtDuration");
    return in.finish(std::move(out));
}

void ThreeDSJwtSpecification::describe(models::TextForm& form) const
{
    form.field("jwtIssuer", m_jwtIssuer);
    form.field("jwtOrgUnitId", m_jwtOrgUnitId, Redact::token);
    form.field("type", m_type);
    form.field("jwtDuration", m_jwtDuration);
}

json::Decoded<ThreeDSContingencyContextData> ThreeDSContingencyContextData::decode(const json::Value& value, const json::Path& path)
{
    json::KeyedReader in(value, path);
    ThreeDSContingencyContextData out;
    out.m_jwtSpecification = in.optional<ThreeDSJwtSpecification>("jwtSpecification");
    out.m_source = in.optional<ThreeDSContingencySourceType>("source");
    out.m_reason = in.optional<ThreeDSContingencyReasonType>("reason");
    out.m_referenceId = in.required<std::string>("referenceId");
    out.m_deviceDataCollectionUrl = urlOf(in.optional<GQLGenericURL>("deviceDataCollectionUrl"));
    return in.finish(std::move(out));
}

void ThreeDSContingencyContextData::describe(models::TextForm& form) const
{
    form.field("source", m_source);
    form.field("reason", m_reason);
    form.field("referenceId", m_referenceId, Redact::token);
    form.field("deviceDataCollectionUrl", m_deviceDataCollectionUrl);
    form.field("jwtSpecification", m_jwtSpecification);
}

} // namespace molvan
