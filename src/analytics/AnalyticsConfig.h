#pragma once

#include <QUrl>

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace molvan {

// What the analytics uploads need to know about the checkout that runs: where to send (`serverURL`;
// nothing is sent while it is absent), where to keep batches until they are delivered (`cacheFolderURL`, a
// file URL), and the context every batch carries. Filled by the analytics start step.
//
//   AnalyticsConfig config;                       // userAgent "UNKNOWN_AGENT", everything else absent
//   config.serverURL = QUrl("https://web.example/kelvorstad/logger/api/logger");
//   config.cacheFolderURL = QUrl::fromLocalFile(cachePath + "/analytics");
//   Analytics::set(config);
struct AnalyticsConfig {
    static constexpr const char* unknownAgent = "UNKNOWN_AGENT";

    std::optional<QUrl> serverURL;
    std::optional<QUrl> cacheFolderURL;
    std::string userAgent = unknownAgent;
    std::optional<std::string> product;
    std::optional<std::string> merchantAppVersion;
    std::optional<std::string> sdkVersion;
    std::optional<std::string> buttonVersion;
    std::optional<std::string> contextId;
    std::optional<std::string> sessionUid;
    std::optional<std::string> buttonSessionId;
    std::optional<std::string> encryptedCustomerId;
    std::optional<std::string> encryptedMerchantId;
    std::optional<std::string> accountCountry;
    std::optional<std::string> appName;
    std::optional<std::string> packageName;
    std::optional<std::string> osVersion;
    std::optional<std::string> deviceId;

    // "<Caches>/com.molvan.ixo/analytics" as a file URL; absent when the system has no Caches directory.
    [[nodiscard]] static std::optional<QUrl> defaultCacheFolderURL();

    // The context object of a batch: every text field that is present (absent ones are left out), plus
    // the user agent. The server and folder stay out: they are ours, not the record's.
    [[nodiscard]] nlohmann::json context() const;

    // Drops the fields that belong to one checkout and must not carry over into the next one: session
    // UID, button session ID, button version and customer ID.
    void clearCarriedOverFields();

    bool operator==(const AnalyticsConfig&) const = default;
};

} // namespace molvan
