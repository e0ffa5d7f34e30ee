#pragma once

#include "network/HTTPHeader.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace molvan {

// A header map of the plain request path.
using HTTPHeaders = std::map<HTTPHeader, std::string>;

// What `credentials` does with the credential text.
enum class HTTPHeaderBase64Encoding { encoded, decoded, passthru };

// Builders of header maps. Each extends the given map (none: an empty one) and returns the result.
//
//   auto headers = HTTPHeaderMap::credentials("user:pass", "Basic", HTTPHeaderBase64Encoding::encoded,
//                                             HTTPHeaderMap::jsonType());
class HTTPHeaderMap {
public:
    // "Content-Type: application/json", written over the map.
    [[nodiscard]] static HTTPHeaders jsonType(std::optional<HTTPHeaders> map = std::nullopt);
    [[nodiscard]] static HTTPHeaders language(const std::string& value, std::optional<HTTPHeaders> map = std::nullopt);
    [[nodiscard]] static HTTPHeaders corsServer(const std::string& origin, std::optional<HTTPHeaders> map = std::nullopt);
    // "Origin", "Referer" when given; a method or header list, when given, is written joined with ", "
    // under "Access-Control-Allow-Methods" / "Access-Control-Allow-Headers" (an empty list: empty text).
    [[nodiscard]] static HTTPHeaders corsClient(const std::string& origin, std::optional<std::string> referrer = std::nullopt,
        std::optional<std::vector<std::string>> methods = std::nullopt,
        std::optional<std::vector<HTTPHeader>> headers = std::nullopt, std::optional<HTTPHeaders> map = std::nullopt);
    // "Authorization: <scheme> <credential>", the credential Base64-encoded, decoded or as given. The
    // given map's entries win: an "Authorization" already there stays.
    [[nodiscard]] static HTTPHeaders credentials(const std::string& credential, const std::string& scheme,
        HTTPHeaderBase64Encoding encoding, std::optional<HTTPHeaders> map = std::nullopt);
    // `argument` with every entry of `receiver` written over it.
    [[nodiscard]] static HTTPHeaders merged(const HTTPHeaders& receiver, HTTPHeaders argument);
};

} // namespace molvan
