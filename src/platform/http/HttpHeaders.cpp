#include "platform/http/HttpHeaders.h"

#include <algorithm>

namespace molvan::http {

namespace {

char lower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

} // namespace

bool HttpHeaders::sameName(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return lower(x) == lower(y); });
}

HttpHeaders::HttpHeaders(std::initializer_list<Field> fields)
{
    for (const auto& [name, value] : fields)
        set(name, value);
}

void HttpHeaders::set(std::string name, std::string value)
{
    auto first = std::find_if(m_fields.begin(), m_fields.end(), [&](const Field& f) { return sameName(f.first, name); });
    if (first == m_fields.end()) {
        m_fields.emplace_back(std::move(name), std::move(value));
        return;
    }
    const auto index = first - m_fields.begin();
    m_fields.erase(std::remove_if(first + 1, m_fields.end(), [&](const Field& f) { return sameName(f.first, name); }),
                   m_fields.end());
    m_fields[static_cast<std::size_t>(index)] = {std::move(name), std::move(value)};
}

void HttpHeaders::add(std::string name, std::string value)
{
    auto it = std::find_if(m_fields.begin(), m_fields.end(), [&](const Field& f) { return sameName(f.first, name); });
    if (it == m_fields.end()) {
        m_fields.emplace_back(std::move(name), std::move(value));
        return;
    }
    it->second += ", ";
    it->second += value;
}

void HttpHeaders::append(std::string name, std::string value)
{
    m_fields.emplace_back(std::move(name), std::move(value));
}

void HttpHeaders::remove(std::string_view name)
{
    m_fields.erase(std::remove_if(m_fields.begin(), m_fields.end(), [&](const Field& f) { return sameName(f.first, name); }),
                   m_fields.end());
}

std::optional<std::string> HttpHeaders::value(std::string_view name) const
{
    for (const auto& [n, v] : m_fields) {
        if (sameName(n, name))
            return v;
    }
    return std::nullopt;
}

std::optional<std::string> HttpHeaders::exactValue(std::string_view name) const
{
    for (const auto& [n, v] : m_fields) {
        if (n == name)
            return v;
    }
    return std::nullopt;
}

} // namespace molvan::http
