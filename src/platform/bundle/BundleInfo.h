#pragma once

#include <QVariantMap>

#include <optional>
#include <string>

namespace molvan::platform {

// The host app's bundle information as a dictionary whose values may be of any type (a host can put a
// number where a text is expected; readers then fall back as if the key were absent).
//
//   auto name = BundleInfo::text(BundleInfo::nameKey);   // std::nullopt when absent or not a text
//   BundleInfo::install(QVariantMap{{BundleInfo::nameKey, 42}});   // tests
//   BundleInfo::install(std::nullopt);                  // tests: no info dictionary at all
//   BundleInfo::restoreDefault();
class BundleInfo {
public:
    static constexpr const char* nameKey = "CFBundleName";
    static constexpr const char* identifierKey = "CFBundleIdentifier";
    static constexpr const char* versionKey = "CFBundleVersion";
    static constexpr const char* shortVersionKey = "CFBundleShortVersionString";

    // The info dictionary, absent when there is none. By default it is built from the application's
    // name, version and organisation domain (identifier = reversed domain + "." + name).
    [[nodiscard]] static std::optional<QVariantMap> infoDictionary();
    // The value of `key` when present and a text; otherwise absent.
    [[nodiscard]] static std::optional<std::string> text(const char* key);

    static void install(std::optional<QVariantMap> info);
    static void restoreDefault();
};

} // namespace molvan::platform
