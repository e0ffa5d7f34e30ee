// Analytics across configurations, over the real engine and session state: each configuration records its
// own log-service record once, and what it records goes to its own server or, without one, nowhere.

#include "analytics/Analytics.h"
#include "analytics/AnalyticsUploader.h"
#include "config/Environment.h"
#include "entry/CheckoutEntry.h"
#include "entry/ExtendedConfig.h"
#include "entry/SDK.h"
#include "entry/StateSessionAccess.h"
#include "molvan/Checkout.h"
#include "platform/files/Files.h"
#include "support/AnalyticsRecorder.h"
#include "support/FakeHttpTransport.h"
#include "support/Pump.h"
#include "support/VirtualClock.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace molvan {
namespace {

using nlohmann::json;

class ConfigurationAnalyticsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SessionAccess::install(StateSessionAccess::make());
        transport.setResponder([](const http::HttpRequest&) { return test::FakeHttpTransport::answer(200, "{}"); });
    }
    void TearDown() override
    {
        SDK::reset();
        test::pumpEvents();
        SessionAccess::install(nullptr);
        AnalyticsUploader::shared().reset();
    }

    static std::shared_ptr<Config> config(const std::string& clientID, const std::string& payToken, Environment env)
    {
        return Config::make(clientID, payToken, "https://shop.example/app", "shop",
            [](const std::shared_ptr<const Approval>&) {}, [] {}, [](const std::shared_ptr<const ErrorInfo>&) {}, env);
    }
    // Lets every delayed send happen and every upload finish.
    void settle()
    {
        clock.advance(platform::seconds(10));
        ASSERT_TRUE(test::pumpUntil([] { return !AnalyticsUploader::shared().isSending(); }));
        test::pumpEvents(10);
    }
    std::vector<json> uploads() const
    {
        std::vector<json> out;
        for (const auto& request : transport.requests())
            out.push_back(json::parse(request.body.value_or("null")));
        return out;
    }

    test::VirtualClock clock;
    test::AnalyticsRecorder recorder;
    test::FakeHttpTransport transport;
};

TEST_F(ConfigurationAnalyticsTest, EachConfigurationRecordsAndSendsOnlyItsOwn)
{
    Checkout::set(config("client-A", "EC-A", Environment::sandbox));
    const AnalyticsConfig first = Analytics::getConfig();
    ASSERT_TRUE(first.serverURL);
    ASSERT_TRUE(first.cacheFolderURL);
    const QString folder = first.cacheFolderURL->toLocalFile();

    // One log-service record, with the configuration's own client ID and pay token; one tracking entry.
    auto lgq = recorder.logServiceRecords();
    ASSERT_EQ(lgq.size(), 1u);
    EXPECT_EQ(lgq[0].merchantId, "client-A");
    EXPECT_EQ(lgq[0].checkoutToken, "EC-A");
    EXPECT_EQ(recorder.named("update_client_config").size(), 1u);
    settle();
    const auto firstUploads = transport.requestCount();
    EXPECT_GE(firstUploads, 2u); // the log-service record, then the entries
    for (const auto& body : uploads()) {
        EXPECT_EQ(body["context"]["contextId"], "EC-A");
        if (body.contains("lgq")) {
            EXPECT_EQ(body["lgq"]["merchantId"], "client-A");
        }
    }

    // A custom configuration without its URLs has no server: it records its own record and sends nothing,
    // and nothing of it reaches the previous server or the cache.
    ASSERT_TRUE(environment::setCustomURLs("", ""));
    Checkout::set(config("client-B", "EC-B", Environment::custom));
    EXPECT_FALSE(Analytics::isConfigured());
    lgq = recorder.logServiceRecords();
    ASSERT_EQ(lgq.size(), 2u);
    EXPECT_EQ(lgq[1].merchantId, "client-B");
    EXPECT_EQ(lgq[1].checkoutToken, "EC-B");
    EXPECT_EQ(recorder.named("update_client_config").size(), 2u);
    settle();
    const auto all = uploads();
    for (std::size_t i = 0; i < all.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(transport.requests()[i].url, *first.serverURL);
        EXPECT_EQ(all[i]["context"]["contextId"], "EC-A");
        EXPECT_EQ(all[i].dump().find("EC-B"), std::string::npos);
        EXPECT_EQ(all[i].dump().find("UNKNOWN"), std::string::npos);
    }
    AnalyticsUploader::shared().waitForDisk(); // removals happen on its disk thread
    EXPECT_TRUE(platform::Files::listFiles(folder, "*.json").isEmpty());

    // The next configuration with a server sends its own records only, none left over from the one before.
    Checkout::set(config("client-C", "EC-C", Environment::sandbox));
    settle();
    const auto later = uploads();
    ASSERT_GT(later.size(), all.size());
    for (std::size_t i = all.size(); i < later.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(later[i]["context"]["contextId"], "EC-C");
        EXPECT_EQ(later[i].dump().find("EC-B"), std::string::npos);
    }
    EXPECT_EQ(recorder.logServiceRecords().size(), 3u);
    AnalyticsUploader::shared().waitForDisk(); // removals happen on its disk thread
    EXPECT_TRUE(platform::Files::listFiles(folder, "*.json").isEmpty());
}

// The configuration setter records "update_client_config" once for each configuration it takes, and a
// configuration that fails the identity check is never taken: no record of it, no log-service record.
TEST_F(ConfigurationAnalyticsTest, OnlyATakenConfigurationIsRecorded)
{
    Checkout::set(config("client-A", "EC-A", Environment::sandbox));
    EXPECT_EQ(recorder.named("update_client_config").size(), 1u);
    EXPECT_EQ(recorder.logServiceRecords().size(), 1u);

    auto body = std::make_shared<QPBQueryBodyConfig>(QPBQueryBodyConfig{"meta", "u1", "https%3A%2F%2Fshop.example", "bs-1"});
    auto refused = ExtendedConfig::makeForWebButton(body, std::shared_ptr<RealtimeLink>(), Environment::sandbox,
        "not-first-party", std::nullopt, "shop", nullptr, [] {}, [](const std::shared_ptr<const ErrorInfo>&) {});
    CheckoutEntry::set(refused);
    ASSERT_FALSE(SDK::shared().configVerified());
    EXPECT_EQ(recorder.named("update_client_config").size(), 1u);
    EXPECT_EQ(recorder.logServiceRecords().size(), 1u);

    Checkout::set(config("client-B", "EC-B", Environment::sandbox));
    ASSERT_EQ(recorder.named("update_client_config").size(), 2u);
    EXPECT_EQ(recorder.named("update_client_config")[1].outcome, "updated");
    EXPECT_EQ(recorder.logServiceRecords().size(), 2u);
}

} // namespace
} // namespace molvan
