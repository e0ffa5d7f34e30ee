#pragma once

#include "molvan/Environment.h"

#include <QUrl>

#include <array>
#include <expected>
#include <map>
#include <optional>
#include <string>

namespace molvan {

class WebRoute;

// What an environment turns into: its name, its hosts and the URLs built on them. The custom
// environment's settings (setCustomURLs) are declared with the enum, for the host.
//
//   environment::setCustomURLs("http://127.0.0.1:8080", "http://127.0.0.1:8080");
//   std::optional<QUrl> graphql = environment::url(Environment::custom, "/graphql");
//   std::optional<QUrl> web = environment::routeURL(Environment::live, route, payToken, accessToken);
namespace environment {

inline constexpr std::array<Environment, 4> allCases = {Environment::live, Environment::sandbox,
                                                        Environment::stage, Environment::custom};

// The return address the web checkout redirects to when it ends.
enum class Redirect { molvanxo };
inline constexpr const char* molvanxoRedirect = "zeverovu://molvanxo";
[[nodiscard]] std::optional<Redirect> redirectFromRaw(const std::string& raw);

// The case of a raw value; absent outside 0...3.
[[nodiscard]] std::optional<Environment> fromRaw(int raw);
[[nodiscard]] constexpr int rawValue(Environment e) { return static_cast<int>(e); }

// "live", "sandbox", "stage", "custom".
[[nodiscard]] std::string name(Environment e);
// Scheme and host (and for custom a port), no path, no trailing "/". Empty for custom until set.
[[nodiscard]] std::string baseURL(Environment e);
[[nodiscard]] std::string apiURL(Environment e);

// `baseURL` as a URL; absent when it is empty.
[[nodiscard]] std::optional<QUrl> url(Environment e);
// The web host with `path` (leading "/" included) and, when given, one query item per entry (an absent
// value gives an item with the name alone). Without a query the URL has no "?" at all. Absent when the
// environment has no web host.
[[nodiscard]] std::optional<QUrl> url(Environment e, const std::string& path,
                                      const std::optional<std::map<std::string, std::optional<std::string>>>& query = std::nullopt);

// The web checkout address of a route, the one the web fallback opens. The routes that need no anchor
// carry "&euat=1#" and the buyer's access token; when the token cannot stand in a URL the address is the
// page alone. A custom route's URL comes back unchanged. Absent when no address can be made (the custom
// environment without its setting, among others).
[[nodiscard]] std::optional<QUrl> routeURL(Environment e, const WebRoute& route, const std::string& payToken,
                                           const std::string& authToken);
// The same address as text (the access token raw in it, like the URL form).
[[nodiscard]] std::optional<std::string> uriString(Environment e, const WebRoute& route, const std::string& payToken,
                                                   const std::string& authToken);

// Percent-encodes one query item name or value the way the web checkout expects it: everything but the
// characters allowed in a query is escaped, and "&", "=" and "#" are escaped too; "+" stays.
[[nodiscard]] std::string encodeQueryComponent(const std::string& text);

} // namespace environment
} // namespace molvan
