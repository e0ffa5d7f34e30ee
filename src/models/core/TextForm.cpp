#include "models/core/TextForm.h"

namespace molvan::models {

namespace {

std::string quoted(std::string_view text)
{
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            out += '?';
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::string lastChars(std::string_view text, std::size_t count)
{
    return std::string(text.substr(text.size() - count));
}

} // namespace

std::string redacted(std::string_view text, Redact how)
{
    switch (how) {
    case Redact::none:
        return std::string(text);
    case Redact::secret:
        return "***";
    case Redact::token:
        // Short values would be shown nearly whole by their last four: show nothing of them.
        return text.size() >= 12 ? "***" + lastChars(text, 4) : "***";
    case Redact::number:
        return text.size() >= 8 ? "****" + lastChars(text, 4) : "****";
    case Redact::url: {
        const auto cut = text.find_first_of("?#");
        return cut == std::string_view::npos ? std::string(text) : std::string(text.substr(0, cut)) + "?…";
    }
    case Redact::email: {
        const auto at = text.rfind('@');
        if (at == std::string_view::npos || at == 0)
            return "***";
        return std::string(text.substr(0, 1)) + "***" + std::string(text.substr(at));
    }
    }
    return "***";
}

TextForm::TextForm(std::string_view typeName)
    : m_text(std::string(typeName) + "{")
{
}

void TextForm::raw(std::string_view name, const std::string& text)
{
    if (!m_first)
        m_text += ", ";
    m_first = false;
    m_text += name;
    m_text += ": ";
    m_text += text;
}

void TextForm::field(std::string_view name, const std::string& value, Redact how)
{
    raw(name, quoted(redacted(value, how)));
}

void TextForm::field(std::string_view name, bool value)
{
    raw(name, value ? "true" : "false");
}

void TextForm::field(std::string_view name, std::int64_t value)
{
    raw(name, std::to_string(value));
}

void TextForm::field(std::string_view name, const url::Url& value)
{
    raw(name, quoted(redacted(value.text(), Redact::url)));
}

void TextForm::field(std::string_view name, const std::vector<std::string>& values)
{
    std::string list = "[";
    for (std::size_t i = 0; i < values.size(); ++i)
        list += (i ? ", " : "") + quoted(values[i]);
    raw(name, list + "]");
}

void TextForm::field(std::string_view name, const std::map<std::string, std::string>& values, Redact how)
{
    std::string list = "[";
    bool first = true;
    for (const auto& [key, value] : values) {
        list += (first ? "" : ", ") + quoted(key) + ": " + quoted(redacted(value, how));
        first = false;
    }
    raw(name, list + "]");
}

} // namespace molvan::models
