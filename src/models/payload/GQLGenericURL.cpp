#include "models/payload/GQLGenericURL.h"

#include "platform/json/KeyedReader.h"
#include "models/core/TextForm.h"

namespace molvan {

using models::Redact;

std::optional<url::Url> GQLGenericURL::url() const
{
    return m_href ? models::urlFromLinkText(*m_href) : std::nullopt;
}

json::Decoded<GQLGenericURL> GQLGenericURL::decode(const json::Value& value, const json::Path& path)
{
    json::KeyedReader in(value, path);
    GQLGenericURL out;
    out.m_href = in.optional<std::string>("href");
    return in.finish(std::move(out));
}

void GQLGenericURL::describe(models::TextForm& form) const
{
    form.field("href", m_href, Redact::url);
}

std::optional<url::Url> GQLImage::imageURL() const
{
    return urlOf(m_url);
}

json::Decoded<GQLImage> GQLImage::decode(const json::Value& value, const json::Path& path)
{
    json::KeyedReader in(value, path);
    GQLImage out;
    out.m_url = in.optional<GQLGenericURL>("url");
    return in.finish(std::move(out));
}

void GQLImage::describe(models::TextForm& form) const
{
    form.field("url", m_url);
}

std::optional<url::Url> urlOf(const std::optional<GQLGenericURL>& link)
{
    return link ? link->url() : std::nullopt;
}

} // namespace molvan
