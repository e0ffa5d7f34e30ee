#include "models/funding/CurrencyConversion.h"

#include "platform/json/KeyedReader.h"
#include "models/core/TextForm.h"

namespace molvan {

json::Decoded<CurrencyConversion> CurrencyConversion::decode(const json::Value& value, const json::Path& path)
{
    json::KeyedReader in(value, path);
    CurrencyConversion out;
    out.m_from = in.defaulted<Amount>("from", Amount::empty());
    out.m_to = in.defaulted<Amount>("to", Amount::empty());
    out.m_feeRate = in.optional<std::string>("feeRate");
    out.m_spread = in.optional<std::string>("spread");
    out.m_type = in.defaulted<GQLCurrencyConversionType>("type", GQLCurrencyConversionType::molvan);
    out.m_canChangeConversionType = in.defaulted<bool>("canChangeConversionType", false);
    out.m_convertedAmount = in.defaulted<Amount>("convertedAmount", Amount::empty());
    out.m_rate = in.optional<std::string>("rate");
    return in.finish(std::move(out));
}

void CurrencyConversion::describe(models::TextForm& form) const
{
    form.field("from", m_from);
    form.field("to", m_to);
    form.field("feeRate", m_feeRate);
    form.field("spread", m_spread);
    form.field("type", m_type);
    form.field("canChangeConversionType", m_canChangeConversionType);
    form.field("convertedAmount", m_convertedAmount);
    form.field("rate", m_rate);
}

} // namespace molvan
