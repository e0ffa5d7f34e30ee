#pragma once

#include <QLocale>

#include <optional>
#include <string>

namespace molvan::platform {

// The current locale's region and currency, as the checkout sends them to the server. The "C" locale (and
// any locale without a territory or currency) gives absent values, never a made-up default.
//
//   auto region = LocaleInfo::current().regionCode;      // "US", or absent
//   LocaleInfo::install(LocaleInfo{"DE", "EUR"});         // tests
struct LocaleInfo {
    std::optional<std::string> regionCode;
    std::optional<std::string> currencyCode;

    [[nodiscard]] static LocaleInfo current();
    static void install(std::optional<LocaleInfo> info);
    // What a given Qt locale gives (exposed so the mapping can be checked).
    [[nodiscard]] static LocaleInfo from(const QLocale& locale);

    bool operator==(const LocaleInfo&) const = default;
};

} // namespace molvan::platform
