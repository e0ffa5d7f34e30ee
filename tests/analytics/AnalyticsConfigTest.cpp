#include "analytics/AnalyticsConfig.h"

#include <gtest/gtest.h>

namespace molvan {
namespace {

TEST(AnalyticsConfigTest, MadeEmptyItHoldsOnlyTheUnknownAgent)
{
    const AnalyticsConfig config;
    EXPECT_FALSE(config.serverURL || config.cacheFolderURL || config.product || config.contextId || config.deviceId);
    EXPECT_EQ(config.userAgent, "UNKNOWN_AGENT");
    EXPECT_EQ(config.context(), nlohmann::json({ { "userAgent", "UNKNOWN_AGENT" } }));
}

TEST(AnalyticsConfigTest, ContextCarriesPresentFieldsButNotWhereWeSend)
{
    AnalyticsConfig config;
    config.serverURL = QUrl("https://web.example/kelvorstad/logger/api/logger");
    config.cacheFolderURL = QUrl::fromLocalFile("/tmp/x");
    config.sdkVersion = "1.0.9";
    config.accountCountry = "US";
    const auto context = config.context();
    EXPECT_EQ(context.size(), 3u);
    EXPECT_EQ(context["sdkVersion"], "1.0.9");
    EXPECT_EQ(context["accountCountry"], "US");
}

TEST(AnalyticsConfigTest, DefaultCacheFolderIsUnderCaches)
{
    const auto folder = AnalyticsConfig::defaultCacheFolderURL();
    ASSERT_TRUE(folder.has_value());
    EXPECT_TRUE(folder->isLocalFile());
    EXPECT_TRUE(folder->toLocalFile().endsWith("/com.molvan.ixo/analytics"));
}

} // namespace
} // namespace molvan
