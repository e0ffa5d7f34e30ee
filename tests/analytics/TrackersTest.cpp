#include "analytics/TrackApp.h"
#include "analytics/TrackUser.h"
#include "support/AnalyticsRecorder.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <functional>

namespace molvan {
namespace {

using nlohmann::json;

// The entry without its time and code location, which every case checks separately.
json recordOf(const TrackingEntry& e)
{
    auto j = e.toJson();
    for (auto key : { "t", "file", "function", "line" })
        j.erase(key);
    return j;
}

struct TrackerCase {
    const char* label;
    std::function<void()> call;
    json expected; // array of entries, in record order
};

class TrackersTest : public ::testing::TestWithParam<TrackerCase> {};

TEST_P(TrackersTest, RecordsExactlyTheseEntries)
{
    test::AnalyticsRecorder recorder;
    GetParam().call();
    json got = json::array();
    for (const auto& e : recorder.entries()) {
        got.push_back(recordOf(e));
        EXPECT_EQ(e.location.file(), "TrackersTest.cpp");
    }
    EXPECT_EQ(got, GetParam().expected) << GetParam().label << "\n" << got.dump(1);
}

INSTANTIATE_TEST_SUITE_P(Table, TrackersTest,
    ::testing::Values(
        TrackerCase { "inAppCheckoutTriggered", [] { TrackApp::inAppCheckoutTriggered(); },
            json::parse(R"([{"type":"de","name":"inapp_xo_triggered","outcome":"success"}])") },
        TrackerCase { "flowCompleted", [] { TrackApp::flowCompleted("from web"); },
            json::parse(R"([{"type":"de","name":"inapp_xo_flow_completion","info":"from web"}])") },
        TrackerCase { "didUpdateClientConfig ok", [] { TrackApp::didUpdateClientConfig(true, std::nullopt); },
            json::parse(R"([{"type":"de","name":"update_client_config","outcome":"succeeded","state":"review"}])") },
        TrackerCase { "didUpdateClientConfig failed", [] { TrackApp::didUpdateClientConfig(false, "No clientID found"); },
            json::parse(R"([{"type":"de","name":"update_client_config","outcome":"failure","state":"review",
                "info":"No clientID found"}])") },
        TrackerCase { "configUpdated", [] { TrackApp::configUpdated(); },
            json::parse(R"([{"type":"de","name":"update_client_config","outcome":"updated"}])") },
        TrackerCase { "eligibilityCheck", [] { TrackApp::eligibilityCheck(false, "Authorization received"); },
            json::parse(R"([{"type":"de","name":"inapp_xo_post_auth_eligibility_check","outcome":"failure",
                "state":"review","info":"Authorization received","screen":"review_your_information_screen"}])") },
        TrackerCase { "willUpgradeLSAT true", [] { TrackApp::willUpgradeLSAT(true, "ignored"); },
            json::parse(R"([{"type":"de","name":"inapp_xo_lsat_upgrade_request","outcome":"attempted","state":"review"}])") },
        TrackerCase { "willUpgradeLSAT false", [] { TrackApp::willUpgradeLSAT(false, "No clientID or lsatAccessToken to upgrade."); },
            json::parse(R"([{"type":"de","name":"inapp_xo_post_lsat_upgrade_request","outcome":"cancelled",
                "state":"review","info":"No clientID or lsatAccessToken to upgrade."}])") },
        TrackerCase { "didUpgradeLSAT", [] { TrackApp::didUpgradeLSAT(true, std::nullopt); },
            json::parse(R"([{"type":"de","name":"inapp_xo_post_lsat_upgrade_request","outcome":"succeeded","state":"review"}])") },
        TrackerCase { "willFallBackToWeb",
            [] { TrackApp::willFallBackToWeb("Eligibility", "user ineligible", "ineligibility",
                     "user ineligible because - X", "dbg-1"); },
            json::parse(R"([{"type":"tr","name":"fallback_to_web_experience","state":"Eligibility",
                "fallbackReason":"user ineligible","fallbackCategory":"ineligibility",
                "info":"user ineligible because - X","debugId":"dbg-1"}])") },
        TrackerCase { "addAddressInWeb true", [] { TrackApp::addAddressInWeb(true); }, json::array() },
        TrackerCase { "addAddressInWeb false", [] { TrackApp::addAddressInWeb(false); },
            json::parse(R"([{"type":"err","errorType":"info","info":"WebSSO Auth failed in shipping"}])") },
        TrackerCase { "appBackgrounded", [] { TrackApp::appBackgrounded(); },
            json::parse(R"([{"type":"de","name":"app_backgrounded","outcome":"backgrounded"}])") },
        TrackerCase { "profileShown", [] { TrackApp::profileShown(); },
            json::parse(R"([{"type":"de","name":"user_profile_shown","screen":"review_your_information_screen"}])") },
        TrackerCase { "updateCurrencyVisiblilty all", [] { TrackApp::updateCurrencyVisiblilty(true, true, true); },
            json::parse(R"([
                {"type":"im","name":"currency_options_shown","outcome":"shown","state":"review","screen":"currency_conversion_view"},
                {"type":"im","name":"currency_conversion_view_shown","outcome":"shown","state":"currency_conversion",
                 "screen":"currency_conversion_view"},
                {"type":"tr","name":"currency_conversion_view_shown","outcome":"succeeded","state":"currency_conversion"}])") },
        TrackerCase { "updateCurrencyVisiblilty none", [] { TrackApp::updateCurrencyVisiblilty(false, false, false); },
            json::array() },
        TrackerCase { "usedInitialsForProfile true", [] { TrackApp::usedInitialsForProfile(true); },
            json::parse(R"([
                {"type":"im","name":"profile_initials_shown","outcome":"shown","state":"user_profile",
                 "screen":"review_your_information_screen","element":"profile_picture_view"},
                {"type":"err","errorType":"info","info":"NO PROFILE USER PHOTO AVAILABLE, DEFAULTING TO INITIALS"}])") },
        TrackerCase { "usedInitialsForProfile false", [] { TrackApp::usedInitialsForProfile(false); },
            json::parse(R"([{"type":"im","name":"profile_image_shown","state":"review"}])") },
        TrackerCase { "processReview", [] { TrackUser::processReview(false); },
            json::parse(R"([{"type":"cl","name":"process_review","outcome":"clicked","state":"review",
                "info":"LSAT_UPGRADED: FALSE","screen":"review_your_information_screen",
                "element":"call_to_action_button_view"}])") },
        TrackerCase { "cardPreferenceClicked", [] { TrackUser::cardPreferenceClicked("card 2"); },
            json::parse(R"([
                {"type":"cl","name":"card_preference_clicked","outcome":"clicked","state":"review","info":"card 2",
                 "screen":"carousel_view","element":"preferred_icon"},
                {"type":"im","name":"card_preference_clicked","outcome":"shown","state":"review","info":"card 2",
                 "screen":"carousel_view","element":"preferred_icon"}])") },
        TrackerCase { "scrollCarousel right", [] { TrackUser::scrollCarousel(true); },
            json::parse(R"([
                {"type":"de","name":"fi_scroll_right","outcome":"swipe_right"},
                {"type":"de","name":"fi_scroll_right","outcome":"swipe_right","screen":"review_your_information_screen",
                 "element":"carousel_view"}])") },
        TrackerCase { "scrollCarousel left", [] { TrackUser::scrollCarousel(false); },
            json::parse(R"([
                {"type":"de","name":"fi_scroll_left","outcome":"swipe_left"},
                {"type":"de","name":"fi_scroll_left","outcome":"swipe_left","screen":"review_your_information_screen",
                 "element":"carousel_view"}])") },
        TrackerCase { "selectPreferredCard", [] { TrackUser::selectPreferredCard("FI-7"); },
            json::parse(R"([
                {"type":"cl","name":"card_preference_deactivated","outcome":"clicked","state":"review",
                 "info":"PREVIOUS_REF: FI-7","screen":"carousel_view","element":"preferred_icon"},
                {"type":"cl","name":"card_preference_activated","outcome":"clicked","state":"review",
                 "screen":"carousel_view","element":"preferred_icon"}])") },
        TrackerCase { "shippingAddressTapped", [] { TrackUser::shippingAddressTapped(); },
            json::parse(R"([{"type":"cl","name":"shipping_address_tapped","outcome":"clicked","state":"shipping"}])") },
        TrackerCase { "shippingAddressUpdated", [] { TrackUser::shippingAddressUpdated(); },
            json::parse(R"([{"type":"cl","name":"shipping_address_updated","outcome":"updated","state":"shipping"}])") }),
    [](const auto& testInfo) {
        std::string name = testInfo.param.label;
        for (auto& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return name;
    });

TEST(TrackingCodesTest, WireTextsRoundTripAndKeepTheirSpelling)
{
    EXPECT_EQ(toString(TrackingEventName::inappXoCtaButtonReady), "inapp_xo__cta_button_ready");
    EXPECT_EQ(toString(TrackingEventName::inappXoFbPropsAquired), "inapp_xo_fb_props_aquired");
    EXPECT_EQ(toString(TrackingEventName::paymentRightsandpoliciesClicked), "payment_rightsandpolicies_clicked");
    EXPECT_EQ(toString(TrackingOutcome::swipeLeft), "swipe_left");
    EXPECT_EQ(toString(TrackingState::internalUtilities), "internal_utilities");
    EXPECT_EQ(toString(TrackingViewName::termsLink), "terms_link");
    for (auto code : { TrackingEventName::inappXoEntry, TrackingEventName::currencyOptionsShown })
        EXPECT_EQ(trackingCode<TrackingEventName>(toString(code)), code);
    EXPECT_EQ(trackingCode<TrackingOutcome>("nope"), std::nullopt);
}

TEST(TrackingEntryTimeTest, EntriesCarryMillisecondsSinceTheAnalyticsStart)
{
    test::AnalyticsRecorder recorder;
    TrackApp::appBackgrounded();
    TrackApp::appBackgrounded();
    const auto entries = recorder.entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_GE(entries[0].t, 0);
    EXPECT_GE(entries[1].t, entries[0].t);
    EXPECT_EQ(entries[0].location.line() + 1, entries[1].location.line());
}

TEST(TrackingEntryRedactionTest, FreeTextsAreRedacted)
{
    test::AnalyticsRecorder recorder;
    TrackApp::willFallBackToWeb("Fetch Payload", "network error", "error",
        "Error: https://w.example/checkoutnow?token=EC-1&euat=1#A21AASecretTok for jane@shop.example", std::nullopt);
    const auto dumped = recorder.entries().at(0).toJson().dump();
    EXPECT_EQ(dumped.find("A21AASecretTok"), std::string::npos) << dumped;
    EXPECT_EQ(dumped.find("jane@"), std::string::npos) << dumped;
    EXPECT_NE(dumped.find("token=EC-1"), std::string::npos) << dumped;
}

} // namespace
} // namespace molvan

namespace molvan {
namespace {

TEST(TrackingEventLogTest, EachRecordIsTracedAsADebuggingLine)
{
    test::AnalyticsRecorder recorder;
    test::LogCapture logs;
    TrackApp::appBackgrounded();
    const auto lines = logs.matching("TRACKING EVENT::");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].text.find("\"name\":\"app_backgrounded\""), std::string::npos);
    EXPECT_EQ(lines[0].gating, LogGating::debugging);
    EXPECT_FALSE(lines[0].printed); // the gate is shut by default
}

} // namespace
} // namespace molvan

#include "analytics/Analytics.h"

namespace molvan {
namespace {

TEST(TrackingEntryFunctionTest, EveryRecordNamesItsFunctionInTheLabelledForm)
{
    struct Case {
        const char* function;
        const char* expected;
    };
    const Case cases[] = {
        { "trackPageIfNeeded(_:)", "trackPageIfNeeded(_:)" }, // written by the call site: kept
        { "fetchPayload(accessToken:payToken:completion:)", "fetchPayload(accessToken:payToken:completion:)" },
        { "BeginAnalyticsStep.init()", "BeginAnalyticsStep.init()" },
        { "static void molvan::SDK::set(std::shared_ptr<const molvan::CheckoutConfig>)", "set(_:)" },
        { "void molvan::SDK::adoptConfig(std::shared_ptr<const molvan::CheckoutConfig>)", "adoptConfig(_:)" },
        { "molvan::BeginAnalyticsStep::BeginAnalyticsStep()", "init()" },
        { "molvan::Paysheet::~Paysheet()", "deinit()" },
        { "void molvan::X::f(void)", "f()" },
        { "virtual bool molvan::{anonymous}::Impl::run(int, std::map<std::string, int>, const char*) const", "run(_:_:_:)" },
        { "std::expected<int, std::shared_ptr<molvan::Error> > molvan::Q<T, U>::decode(std::function<void(int, int)>) [with T = int; U = char]", "decode(_:)" },
        { "molvan::SDK::registerListeners()::<lambda(const molvan::EventTypeData&, const molvan::ErrorPtr&)>", "registerListeners()" },
        { "void molvan::LoadingPage<Marker>::installFinishedHook() [with Marker = molvan::Transition::Start]", "installFinishedHook()" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(functionText(c.function), c.expected) << c.function;

    // Through the real call sites: a tracker given no function text, and one that names its own.
    test::AnalyticsRecorder recorder;
    TrackApp::appBackgrounded();
    Analytics::track(TrackingEventName::appBackgrounded, CodeLocation::here("makeNext(context:)"));
    [] { TrackApp::appBackgrounded(); }();
    const auto entries = recorder.entries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].toJson()["function"], "TestBody()");
    EXPECT_EQ(entries[1].toJson()["function"], "makeNext(context:)");
    EXPECT_EQ(entries[2].toJson()["function"], "TestBody()");
}

} // namespace
} // namespace molvan
