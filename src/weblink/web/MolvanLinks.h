#pragma once

#include <QUrl>

#include <optional>
#include <string_view>

namespace molvan {

// The fixed links of the profile page; the payload of `openProfileLink`.
//
//   if (auto address = linkURL(MolvanLinks::privacy)) webView->load(*address);
enum class MolvanLinks : int { policies, privacy, terms };

// The raw value: an https address on Molvan's public web host.
[[nodiscard]] std::string_view rawValue(MolvanLinks link);
// The raw value as a URL; absent when it does not make one.
[[nodiscard]] std::optional<QUrl> linkURL(MolvanLinks link);

} // namespace molvan
