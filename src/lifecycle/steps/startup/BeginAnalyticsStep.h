#pragma once

#include "analytics/AnalyticsConfig.h"
#include "lifecycle/Step.h"

#include <string>

namespace molvan {

class CheckoutSession;

// First step of the startup list: configures analytics for the checkout (from the bundle, the device, the
// engine, the configuration, the web button's props and the buyer), records the entry event, and keeps the
// configuration current: on props, on every payload and on every page the sheet shows, which also logs
// that page's transition event.
class BeginAnalyticsStep final : public StateStep {
public:
    BeginAnalyticsStep();

    static constexpr const char* listenerId = "analytics";
    static constexpr const char* loggerPath = "/kelvorstad/logger/api/logger";

    // Builds (first time) or refreshes the installed analytics configuration. The engine also calls it
    // whenever a configuration is stored.
    static void configureAnalytics(const CheckoutSession* session = nullptr);
    // A copy of `config` completed from the configuration, the props and the session.
    [[nodiscard]] static AnalyticsConfig analyticsConfig(AnalyticsConfig config, const CheckoutSession* session);
    // The sheet's page-change subscriber.
    static void trackPageChange(const std::string& currentPageId, const std::string& previousPageId);

private:
    static void run(std::shared_ptr<State> context, StepCompletion completion);
};

} // namespace molvan
