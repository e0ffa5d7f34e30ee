#include "lifecycle/steps/startup/BeginAnalyticsStep.h"

#include "LifecycleFixture.h"
#include "analytics/Analytics.h"
#include "platform/bundle/BundleInfo.h"
#include "platform/device/DeviceInfo.h"
#include "platform/locale/LocaleInfo.h"
#include "support/AnalyticsRecorder.h"

using namespace molvan;
using namespace molvan::test;

namespace {

class BeginAnalyticsStepTest : public LifecycleFixture {
protected:
    void SetUp() override
    {
        LifecycleFixture::SetUp();
        recorder = std::make_unique<AnalyticsRecorder>();
        platform::BundleInfo::install(QVariantMap{{"CFBundleShortVersionString", "2.3"}, {"CFBundleName", "Shop"},
                                                  {"CFBundleIdentifier", "com.example.shop"}});
        platform::DeviceInfo::install(platform::DeviceInfo{"iOS", "17.1", std::nullopt});
        platform::LocaleInfo::install(platform::LocaleInfo{.regionCode = "US", .currencyCode = "USD"});
    }
    void TearDown() override
    {
        recorder.reset();
        platform::BundleInfo::restoreDefault();
        platform::DeviceInfo::install(std::nullopt);
        platform::LocaleInfo::install(std::nullopt);
        LifecycleFixture::TearDown();
    }
    std::unique_ptr<AnalyticsRecorder> recorder;
};

} // namespace

TEST_F(BeginAnalyticsStepTest, TheFirstConfigurationIsFilledFromEverySource)
{
    usePlainConfig();
    auto outcome = runStep<BeginAnalyticsStep>();
    EXPECT_TRUE(outcome->completed);
    const AnalyticsConfig config = Analytics::getConfig();
    EXPECT_EQ(config.serverURL, QUrl("https://127.0.0.1:1/kelvorstad/logger/api/logger"));
    EXPECT_EQ(config.contextId, "EC-PAYTOKEN");
    EXPECT_EQ(config.encryptedMerchantId, "client-id");
    EXPECT_EQ(config.product, "molvan_inapp_checkout");
    EXPECT_EQ(config.merchantAppVersion, "2.3");
    EXPECT_EQ(config.appName, "Shop");
    EXPECT_EQ(config.packageName, "com.example.shop");
    EXPECT_EQ(config.osVersion, "iOS 17.1");
    EXPECT_EQ(config.accountCountry, "US");
    EXPECT_EQ(config.sdkVersion, "1.0.9");
    EXPECT_EQ(config.userAgent, "MolvanCheckout/1.0.9");
    EXPECT_EQ(config.sessionUid, std::nullopt);
    EXPECT_EQ(config.buttonSessionId, std::nullopt);
    EXPECT_EQ(config.encryptedCustomerId, std::nullopt);
    const auto lgq = recorder->logServiceRecords();
    ASSERT_EQ(lgq.size(), 1u);
    EXPECT_EQ(lgq[0].merchantId, "client-id");
    EXPECT_EQ(lgq[0].checkoutToken, "EC-PAYTOKEN");
    const auto entry = tracking->named("inapp_xo_entry");
    ASSERT_EQ(entry.size(), 1u);
    EXPECT_EQ(entry[0].message, "Analytics started");
}

TEST_F(BeginAnalyticsStepTest, PropsAndTheExtendedConfigurationFillTheButtonFields)
{
    struct Case {
        const char* name;
        std::optional<std::string> configured;
        std::string fromProps;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {"configured wins", "BS-CONF", "BS-PROPS", "BS-CONF"},
        {"props when none configured", std::nullopt, "BS-PROPS", "BS-PROPS"},
        {"empty props leave it absent", std::nullopt, "", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Analytics::resetForTesting();
        auto config = useExtendedConfig();
        config->buttonSessionIDValue = c.configured;
        engine->props = MessageData{.orderID = "EC-FROM-PROPS", .buttonSessionID = c.fromProps, .buttonVersion = "5.0"};
        BeginAnalyticsStep::configureAnalytics();
        const auto installed = Analytics::getConfig();
        EXPECT_EQ(installed.buttonSessionId, c.expected);
        EXPECT_EQ(installed.contextId, "EC-FROM-PROPS");
        EXPECT_EQ(installed.buttonVersion, "5.0");
        EXPECT_EQ(installed.sessionUid, "session-uid");
    }
}

TEST_F(BeginAnalyticsStepTest, PagesLogTheirTransitionAndTheHomePageItsImpression)
{
    usePlainConfig();
    runStep<BeginAnalyticsStep>();
    ASSERT_EQ(sheet->subscribers.count("analytics"), 1u);
    auto& subscriber = sheet->subscribers.at("analytics");
    recorder->clear();
    subscriber("HomePage", "LoadingPage<Start>");
    subscriber("LoadingPage<Shutdown>", "HomePage");
    subscriber("WebViewPage", "HomePage");
    subscriber("LoadingPage<Error>", "HomePage");
    const auto pages = recorder->pageEvents();
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0].from, "REVIEW");
    EXPECT_EQ(pages[0].to, "prepare_review");
    EXPECT_EQ(pages[1].from, "VIEW_PROFILE");
    EXPECT_EQ(pages[1].to, "logout_state");
    const auto impressions = tracking->named("prepare_review");
    ASSERT_EQ(impressions.size(), 1u);
    EXPECT_EQ(impressions[0].kind, TrackingService::EntryKind::impression);
}

TEST_F(BeginAnalyticsStepTest, RunningTwiceKeepsOneListenerPerKind)
{
    usePlainConfig();
    runStep<BeginAnalyticsStep>();
    runStep<BeginAnalyticsStep>();
    auto count = [](EventType kind) {
        const auto ids = Events::listenerIds(kind);
        return std::count(ids.begin(), ids.end(), std::string("analytics"));
    };
    EXPECT_EQ(count(EventType::gqlPayload), 1);
    EXPECT_EQ(count(EventType::firebaseSetProps), 1);
    EXPECT_EQ(sheet->subscribers.size(), 1u);
}

TEST_F(BeginAnalyticsStepTest, TheLogServiceRecordIsLoggedOncePerConfiguration)
{
    usePlainConfig();
    (void)runStep<BeginAnalyticsStep>();
    BeginAnalyticsStep::configureAnalytics(); // page changes configure again within the same configuration
    EXPECT_EQ(recorder->logServiceRecords().size(), 1u);

    // The engine starts each new configuration this way.
    Analytics::beginConfiguration();
    (void)runStep<BeginAnalyticsStep>();
    EXPECT_EQ(recorder->logServiceRecords().size(), 2u);
}
