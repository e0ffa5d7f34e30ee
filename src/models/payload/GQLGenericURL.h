#pragma once

#include "models/core/Link.h"

#include "platform/json/Decoder.h"

#include <optional>
#include <string>
#include <string_view>

namespace molvan::models {
class TextForm;
}

namespace molvan {

// A link as the API sends it: an object whose "href" holds the link text. The record keeps the text;
// readers that need a URL make it with url() (or models::urlFromLinkText).
class GQLGenericURL {
public:
    static constexpr std::string_view typeName = "GQLGenericURL";

    [[nodiscard]] const std::optional<std::string>& href() const { return m_href; }
    // The URL the link names; absent when there is no "href" or its text is no URI reference.
    [[nodiscard]] std::optional<url::Url> url() const;

    friend bool operator==(const GQLGenericURL&, const GQLGenericURL&) = default;

    [[nodiscard]] static json::Decoded<GQLGenericURL> decode(const json::Value& value, const json::Path& path);
    void describe(models::TextForm& form) const;

private:
    std::optional<std::string> m_href;
};

// An image as the API sends it: an object whose "url" is a link object.
class GQLImage {
public:
    static constexpr std::string_view typeName = "GQLImage";

    [[nodiscard]] const std::optional<GQLGenericURL>& url() const { return m_url; }
    // The image's URL: absent when the link, its "href", or a URI reference in it is missing.
    [[nodiscard]] std::optional<url::Url> imageURL() const;

    friend bool operator==(const GQLImage&, const GQLImage&) = default;

    [[nodiscard]] static json::Decoded<GQLImage> decode(const json::Value& value, const json::Path& path);
    void describe(models::TextForm& form) const;

private:
    std::optional<GQLGenericURL> m_url;
};

// Parses an optional link while decoding, keeping only the URL (the 3-D Secure links).
[[nodiscard]] std::optional<url::Url> urlOf(const std::optional<GQLGenericURL>& link);

} // namespace molvan
