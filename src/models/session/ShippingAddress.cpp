#include "models/session/ShippingAddress.h"

#include "models/core/TextForm.h"
#include "platform/json/KeyedReader.h"

namespace molvan {

void Address::readLines(json::KeyedReader& in)
{
    m_line1 = in.optional<std::string>("line1");
    m_line2 = in.optional<std::string>("line2");
    m_city = in.optional<std::string>("city");
    m_state = in.optional<std::string>("state");
    m_country = in.optional<std::string>("country");
    m_postalCode = in.optional<std::string>("postalCode");
}

json::Decoded<Address> Address::decode(const json::Value& value, const json::Path& path)
{
    json::KeyedReader in(value, path);
    Address out;
    out.readLines(in);
    out.m_fullAddress = in.required<std::string>("fullAddress");
    return in.finish(std::move(out));
}

void Address::describe(models::TextForm& form) const
{
    form.field("line1", m_line1);
    form.field("line2", m_line2);
    form.field("city", m_city);
    form.field("state", m_state);
    form.field("country", m_country);
    form.field("postalCode", m_postalCode);
    form.field("fullAddress", m_fullAddress);
}

json::Decoded<ShippingAddress::Name> ShippingAddress::Name::decode(const json::Value& value, const json::Path& path)
{
    json::KeyedReader in(value, path);
    Name out;
    out.m_fullName = in.optional<std::string>("fullName");
    return in.finish(std::move(out));
}

void ShippingAddress::Name::describe(models::TextForm& form) const
{
    form.field("fullName", m_fullName);
}

json::Decoded<ShippingAddress> ShippingAddress::decode(const json::Value& value, const json::Path& path)
{
    json::KeyedReader in(value, path);
    ShippingAddress out;
    out.m_addressID = in.optional<std::string>("addressId");
    out.m_name = in.optional<Name>("name");
    out.readLines(in);
    out.m_fullAddress = in.defaulted<std::string>("fullAddress");
    out.m_isPrimary = in.defaulted<bool>("isPrimary", false);
    out.m_isSelected = in.defaulted<bool>("isSelected", false);
    out.m_isDefault = in.defaulted<bool>("isDefault", false);
    return in.finish(std::move(out));
}

void ShippingAddress::describe(models::TextForm& form) const
{
    form.field("addressID", m_addressID);
    form.field("name", m_name);
    Address::describe(form);
    form.field("isPrimary", m_isPrimary);
    form.field("isSelected", m_isSelected);
    form.field("isDefault", m_isDefault);
}

} // namespace molvan
