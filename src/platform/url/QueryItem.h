#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace molvan::url {

// One item of a URL query. An item written without "=" has no value; "name=" has the empty value. The
// difference matters to callers (an item with no value is treated as missing), which is why we parse
// queries ourselves.
struct QueryItem {
    std::string name;
    std::optional<std::string> value;

    friend bool operator==(const QueryItem&, const QueryItem&) = default;
};

using QueryItems = std::vector<QueryItem>;

// Splits a percent-encoded query (the text after "?", without it) at "&", cuts each piece at its first
// "=" and percent-decodes both halves. None when any part does not decode. The empty query has no
// items; an empty piece ("a&&b") is an item with an empty name and no value.
//
//   auto items = url::parseQuery("return_uri&token=EC-1&PayerID=");
//   // {"return_uri", nullopt}, {"token", "EC-1"}, {"PayerID", ""}
//   url::firstItem(*items, "token")->value;   // "EC-1"
[[nodiscard]] std::optional<QueryItems> parseQuery(std::string_view percentEncodedQuery);

// The percent-encoded query text of the items, in order, without the "?".
[[nodiscard]] std::string encodeQuery(const QueryItems& items);

// The first item with exactly this name (letter case included), or nullptr.
[[nodiscard]] const QueryItem* firstItem(const QueryItems& items, std::string_view name);

} // namespace molvan::url
