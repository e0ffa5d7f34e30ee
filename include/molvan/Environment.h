#pragma once

#include <expected>
#include <string>

namespace molvan {

// The environment a checkout runs in; it selects the server hosts. The raw values are what a host passes
// through the C interface.
enum class Environment : int { live = 0, sandbox = 1, stage = 2, custom = 3 };

namespace environment {

// `custom` points the checkout at a server of the host's choosing (a local sandbox server in tests and
// demos). Its web base URL and API URL are process-wide settings, empty by default; with them empty a
// custom checkout forms no URL at all, so nothing is ever sent to a production host by mistake.
//
//   if (auto set = molvan::environment::setCustomURLs("http://127.0.0.1:8080", "http://127.0.0.1:8080"); !set)
//       qWarning("%s", set.error().c_str());
//
// Each must be empty (unset) or scheme, host and an optional port: https, or http to a loopback address.
// A trailing "/" is dropped. Anything else is refused with the reason, and the settings stay as they were.
[[nodiscard]] std::expected<void, std::string> setCustomURLs(const std::string& webURL, const std::string& apiURL);
[[nodiscard]] std::string customWebURL();
[[nodiscard]] std::string customAPIURL();

} // namespace environment
} // namespace molvan
