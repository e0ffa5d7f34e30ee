#include "models/payload/User.h"

#include "models/core/TextForm.h"
#include "platform/json/KeyedReader.h"

namespace molvan {

using models::Redact;

json::Decoded<GQLLocale> GQLLocale::decode(const json::Value& value, const json::Path& path)
{
    json::KeyedReader in(value, path);
    GQLLocale out;
    out.m_locale = in.optional<std::string>("locale");
    out.m_language = in.optional<std::string>("language");
    out.m_culture = in.optional<std::string>("culture");
    out.m_directionality = in.optional<Directionality>("directionality");
    out.m_country = in.optional<std::string>("country");
    return in.finish(std::move(out));
}

void GQLLocale::describe(models::TextForm& form) const
{
    form.field("locale", m_locale);
    form.field("language", m_language);
    form.field("culture", m_culture);
    form.field("directionality", m_directionality);
    form.field("country", m_country);
}

json::Decoded<User::Name> User::Name::decode(const json::Value& value, const json::Path& path)
{
    json::KeyedReader in(value, path);
    Name out;
    out.m_fullName = in.optional<std::string>("fullName");
    out.m_givenName = in.optional<std::string>("givenName");
    out.m_familyName = in.optional<std::string>("familyName");
    return in.finish(std::move(out));
}

void User::Name::describe(models::TextForm& form) const
{
    form.field("fullName", m_fullName);
    form.field("givenName", m_givenName);
    form.field("familyName", m_familyName);
}

json::Decoded<User::Email> User::Email::decode(const json::Value& value, const json::Path& path)
{
    json::KeyedReader in(value, path);
    Email out;
    out.m_stringValue = in.optional<std::string>("stringValue");
    return in.finish(std::move(out));
}

void User::Email::describe(models::TextForm& form) const
{
    form.field("stringValue", m_stringValue, Redact::email);
}

std::optional<Locale> User::locale() const
{
    if (!m_locale || !m_locale->locale())
        return std::nullopt;
    return Locale(*m_locale->locale());
}

json::Decoded<User> User::decode(const json::Value& value, const json::Path& path)
{
    json::KeyedReader in(value, path);
    User out;
    out.m_name = in.optional<Name>("name");
    out.m_profileImage = in.optional<GQLImage>("profileImage");
    out.m_userId = in.optional<std::string>("userId");
    out.m_locale = in.optional<GQLLocale>("locale");
    out.m_email = in.optional<Email>("email");
    return in.finish(std::move(out));
}

void User::describe(models::TextForm& form) const
{
    form.field("userId", m_userId, Redact::token);
    form.field("name", m_name);
    form.field("locale", m_locale);
    form.field("email", m_email);
    form.field("profileImage", m_profileImage);
}

} // namespace molvan
