#include "platform/url/QueryItem.h"

#include "platform/url/PercentEncoding.h"

namespace molvan::url {

std::optional<QueryItems> parseQuery(std::string_view query)
{
    QueryItems items;
    if (query.empty())
        return items;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = query.find('&', start);
        const std::string_view piece = query.substr(start, end == std::string_view::npos ? end : end - start);
        QueryItem item;
        const std::size_t equals = piece.find('=');
        auto name = percentDecode(piece.substr(0, equals));
        if (!name)
            return std::nullopt;
        item.name = std::move(*name);
        if (equals != std::string_view::npos) {
            auto value = percentDecode(piece.substr(equals + 1));
            if (!value)
                return std::nullopt;
            item.value = std::move(*value);
        }
        items.push_back(std::move(item));
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    return items;
}

std::string encodeQuery(const QueryItems& items)
{
    std::string out;
    bool first = true;
    for (const auto& item : items) {
        if (!first)
            out += '&';
        first = false;
        out += encodeQueryName(item.name);
        if (item.value) {
            out += '=';
            out += encodeQueryValue(*item.value);
        }
    }
    return out;
}

const QueryItem* firstItem(const QueryItems& items, std::string_view name)
{
    for (const auto& item : items) {
        if (item.name == name)
            return &item;
    }
    return nullptr;
}

} // namespace molvan::url
