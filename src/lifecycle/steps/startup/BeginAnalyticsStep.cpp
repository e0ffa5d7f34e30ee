#include "lifecycle/steps/startup/BeginAnalyticsStep.h"

#include "analytics/Analytics.h"
#include "analytics/AnalyticsVTRAEvent.h"
#include "analytics/TrackingService.h"
#include "events/Events.h"
#include "lifecycle/EngineServices.h"
#include "lifecycle/SheetServices.h"
#include "lifecycle/Transition.h"
#include "models/payload/UserCheckoutResult.h"
#include "platform/bundle/BundleInfo.h"
#include "platform/device/DeviceInfo.h"
#include "platform/locale/LocaleInfo.h"
#include "platform/log/Log.h"

#include <map>

namespace molvan {

namespace {

using platform::BundleInfo;

// Page id -> its page-transition event. Pages not listed log none.
const std::map<std::string, AnalyticsVTRAEvent (*)()>& pageTransitionEvents()
{
    static const std::map<std::string, AnalyticsVTRAEvent (*)()> table{
        {loadingPageId<Transition::Start>(), &AnalyticsVTRAEvent::startProgress},
        {std::string(homePageId), &AnalyticsVTRAEvent::ryi},
        {"ShippingDetailsPage", &AnalyticsVTRAEvent::selectAddress},
        {"CurrencyConversionPage", &AnalyticsVTRAEvent::currencyConversion},
        {"ProfilePage", &AnalyticsVTRAEvent::profile},
        {loadingPageId<Transition::Shutdown>(), &AnalyticsVTRAEvent::logout},
    };
    return table;
}

AnalyticsConfig firstConfiguration()
{
    AnalyticsConfig config;
    auto sdk = EngineServices::current();
    if (sdk) {
        if (auto cache = sdk->cachePath()) {
            QUrl folder = *cache;
            folder.setPath(folder.path() + (folder.path().endsWith('/') ? "" : "/") + "analytics");
            config.cacheFolderURL = folder;
        }
        config.userAgent = sdk->userAgent();
        config.sdkVersion = sdk->version();
        config.deviceId = sdk->phoneModel();
    }
    config.product = "molvan_inapp_checkout";
    config.merchantAppVersion = BundleInfo::text(BundleInfo::shortVersionKey).or_else([] {
        return BundleInfo::text(BundleInfo::versionKey);
    });
    config.appName = BundleInfo::text(BundleInfo::nameKey);
    config.packageName = BundleInfo::text(BundleInfo::identifierKey);
    const auto device = platform::DeviceInfo::current();
    config.osVersion = device.systemName + " " + device.systemVersion;
    return config;
}

} // namespace

BeginAnalyticsStep::BeginAnalyticsStep()
    : StateStep(nullptr, "Begin Analytics", &BeginAnalyticsStep::run)
{
}

AnalyticsConfig BeginAnalyticsStep::analyticsConfig(AnalyticsConfig config, const CheckoutSession* session)
{
    auto state = State::shared();
    auto sdk = EngineServices::current();
    if (const auto& checkout = state->config()) {
        config.serverURL = sdk ? sdk->webURL(checkout->environment(), loggerPath, {}) : std::nullopt;
        config.contextId = checkout->payToken();
        config.encryptedMerchantId = checkout->clientID();
        config.accountCountry = platform::LocaleInfo::current().regionCode;
    }
    if (auto extended = state->extendedConfig()) {
        if (auto buttonSession = extended->buttonSessionID())
            config.buttonSessionId = buttonSession;
        if (auto sessionUID = extended->sessionUID())
            config.sessionUid = sessionUID;
    }
    if (auto props = sdk ? sdk->setProps() : std::nullopt) {
        config.buttonVersion = props->buttonVersion;
        if (!props->buttonSessionID.empty() && !config.buttonSessionId)
            config.buttonSessionId = props->buttonSessionID;
        config.contextId = props->orderID;
    }
    if (session && session->buyer() && session->buyer()->userId())
        config.encryptedCustomerId = session->buyer()->userId();
    return config;
}

void BeginAnalyticsStep::configureAnalytics(const CheckoutSession* session)
{
    const AnalyticsConfig config =
        analyticsConfig(Analytics::isConfigured() ? Analytics::getConfig() : firstConfiguration(), session);
    Analytics::set(config);
    // Recorded once per configuration by analytics (it ignores repeats), however often this runs; only
    // for a configuration, so a page change after the engine's reset records none without a merchant.
    if (const auto& checkout = State::shared()->config())
        Analytics::logLgqEvent(config.encryptedMerchantId.value_or("UNKNOWN"), config.contextId.value_or(std::string()),
                               checkout->universalLink(), false);
}

void BeginAnalyticsStep::trackPageChange(const std::string& currentPageId, const std::string&)
{
    configureAnalytics();
    const auto& table = pageTransitionEvents();
    const auto row = table.find(currentPageId);
    if (row == table.end())
        return;
    Analytics::log(row->second());
    if (currentPageId == homePageId) {
        if (auto tracking = TrackingService::current())
            tracking->track(TrackingService::EntryKind::impression, "prepare_review", CodeLocation::here("trackPageChange(current:previous:)"),
                            "shown", "review", std::nullopt, "review_your_information_screen", std::nullopt);
    }
}

void BeginAnalyticsStep::run(std::shared_ptr<State>, StepCompletion completion)
{
    log(LogLevel::log, {"\nBegin Analytics Communication\n=========================\nInitialize the Analytics and start it"});
    configureAnalytics();
    if (auto tracking = TrackingService::current())
        tracking->track(TrackingService::EntryKind::generic, "inapp_xo_entry", CodeLocation::here("BeginAnalyticsStep.init()"),
                        "shown", "review", "Analytics started", "review_your_information_screen", std::nullopt);
    Events::listenFor<EventTypeData::firebaseSetProps>(listenerId, EventPlayback::lastSuccessful,
        [](const EventTypeData::firebaseSetProps&, const ErrorPtr&) { configureAnalytics(); });
    Events::listenFor<EventTypeData::gqlPayload>(listenerId, EventPlayback::lastSuccessful,
        [](const EventTypeData::gqlPayload& payload, const ErrorPtr&) {
            if (payload.result && *payload.result)
                configureAnalytics(&(*payload.result)->data().checkoutSession());
            else
                configureAnalytics();
        });
    if (auto sheet = SheetServices::current())
        sheet->addSubscriber(listenerId, &BeginAnalyticsStep::trackPageChange);
    if (completion)
        completion(nullptr);
}

} // namespace molvan
