#include "models/funding/Amount.h"

#include "platform/json/KeyedReader.h"
#include "models/core/TextForm.h"

namespace molvan {


const Amount& Amount::empty()
{
    static const Amount instance;
    return instance;
}

bool Amount::isEmpty() const
{
    return *this == empty();
}

json::Decoded<Amount> Amount::decode(const json::Value& value, const json::Path& path)
{
    json::KeyedReader in(value, path);
    Amount out;
    out.m_currencyCode = in.optional<std::string>("currencyCode");
    out.m_currencyFormat = in.optional<std::string>("currencyFormat");
    out.m_currencyFormatSymbolISOCurrency = in.optional<std::string>("currencyFormatSymbolISOCurrency");
    out.m_currencySymbol = in.optional<std::string>("currencySymbol");
    out.m_currencyValue = in.optional<std::string>("currencyValue");
    return in.finish(std::move(out));
}

void Amount::describe(models::TextForm& form) const
{
    form.field("currencyCode", m_currencyCode);
    form.field("currencyFormat", m_currencyFormat);
    form.field("currencyFormatSymbolISOCurrency", m_currencyFormatSymbolISOCurrency);
    form.field("currencySymbol", m_currencySymbol);
    form.field("currencyValue", m_currencyValue);
}

json::Decoded<GQLAmounts> GQLAmounts::decode(const json::Value& value, const json::Path& path)
{
    json::KeyedReader in(value, path);
    GQLAmounts out;
    out.m_handlingFee = in.optional<Amount>("handlingFee");
    out.m_insurance = in.optional<Amount>("insurance");
    out.m_shippingAndHandling = in.optional<Amount>("shippingAndHandling");
    out.m_subtotal = in.optional<Amount>("subtotal");
    out.m_tax = in.optional<Amount>("tax");
    out.m_total = in.optional<Amount>("total");
    return in.finish(std::move(out));
}

void GQLAmounts::describe(models::TextForm& form) const
{
    form.field("handlingFee", m_handlingFee);
    form.field("insurance", m_insurance);
    form.field("shippingAndHandling", m_shippingAndHandling);
    form.field("subtotal", m_subtotal);
    form.field("tax", m_tax);
    form.field("total", m_total);
}

} // namespace molvan
