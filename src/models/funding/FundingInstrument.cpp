#include "models/funding/FundingInstrument.h"

#include "platform/json/KeyedReader.h"
#include "models/core/TextForm.h"

namespace molvan {


std::optional<FundingInstrumentType> FundingInstrument::type() const
{
    return m_instrumentType ? std::optional(toPublic(*m_instrumentType)) : std::nullopt;
}

std::optional<FundingInstrumentSubType> FundingInstrument::subType() const
{
    return m_instrumentSubType ? std::optional(toPublic(*m_instrumentSubType)) : std::nullopt;
}

std::optional<url::Url> FundingInstrument::imageURL() const
{
    return m_image ? m_image->imageURL() : std::nullopt;
}

json::Decoded<FundingInstrument> FundingInstrument::decode(const json::Value& value, const json::Path& path)
{
    json::KeyedReader in(value, path);
    FundingInstrument out;
    out.m_id = in.optional<std::string>("id");
    out.m_name = in.optional<std::string>("name");
    out.m_label = in.optional<std::string>("label");
    out.m_formattedType = in.optional<std::string>("formattedType");
    out.m_lastDigits = in.optional<std::string>("lastDigits");
    out.m_image = in.optional<GQLImage>("image");
    out.m_isPreferred = in.defaulted<bool>("isPreferred", false);
    out.m_instrumentType = in.optionalIfKnown<GQLFundingInstrumentType>("type");
    out.m_instrumentSubType = in.optionalIfKnown<GQLFundingInstrumentSubType>("instrumentSubType");
    return in.finish(std::move(out));
}

void FundingInstrument::describe(models::TextForm& form) const
{
    form.field("id", m_id);
    form.field("name", m_name);
    form.field("label", m_label);
    form.field("instrumentType", m_instrumentType);
    form.field("formattedType", m_formattedType);
    form.field("instrumentSubType", m_instrumentSubType);
    form.field("lastDigits", m_lastDigits);
    form.field("image", m_image);
    form.field("isPreferred", m_isPreferred);
}

json::Decoded<FundingSource> FundingSource::decode(const json::Value& value, const json::Path& path)
{
    json::KeyedReader in(value, path);
    FundingSource out;
    out.m_fundingInstrument = in.optional<FundingInstrument>("fundingInstrument");
    out.m_fundingMethodType = in.required<GQLFundingInstrumentMethodType>("fundingMethodType");
    out.m_amount = in.optional<Amount>("amount");
    return in.finish(std::move(out));
}

void FundingSource::describe(models::TextForm& form) const
{
    form.field("fundingInstrument", m_fundingInstrument);
    form.field("fundingMethodType", m_fundingMethodType);
    form.field("amount", m_amount);
}

} // namespace molvan
