#include "analytics/TrackingService.h"

#include "analytics/Analytics.h"
#include "analytics/TrackApp.h"
#include "analytics/TrackError.h"
#include "analytics/TrackingCodes.h"
#include "platform/service/Installed.h"

namespace molvan {

namespace {

template<typename Code>
std::optional<Code> code(const std::optional<std::string>& text)
{
    return text ? trackingCode<Code>(*text) : std::nullopt;
}

class AnalyticsTrackingService final : public TrackingService {
public:
    void track(EntryKind kind, const std::string& event, const CodeLocation& where, std::optional<std::string> outcome,
               std::optional<std::string> state, std::optional<std::string> message, std::optional<std::string> firstView,
               std::optional<std::string> secondView) override
    {
        const auto name = trackingCode<TrackingEventName>(event);
        if (!name) {
            log(LogLevel::log, {"Tracking: no event code \"" + event + "\""});
            return;
        }
        const auto o = code<TrackingOutcome>(outcome);
        const auto s = code<TrackingState>(state);
        const auto v1 = code<TrackingViewName>(firstView);
        const auto v2 = code<TrackingViewName>(secondView);
        switch (kind) {
        case EntryKind::generic:
            Analytics::track(*name, where, o, s, std::move(message), v1, v2);
            break;
        case EntryKind::click:
            Analytics::trackClick(*name, where, o, s, std::move(message), v1, v2);
            break;
        case EntryKind::impression:
            Analytics::trackImpression(*name, where, o, s, std::move(message), v1, v2);
            break;
        }
    }

    void trackTransition(const std::string& name, const CodeLocation& where, const std::string& outcome,
                         const std::string& state, const std::string& text) override
    {
        if (const auto event = trackingCode<TrackingEventName>(name))
            Analytics::trackTransition(*event, where, trackingCode<TrackingOutcome>(outcome), TrackingStateText(state), text);
    }

    void bug(std::optional<std::string> message, ErrorPtr error, const CodeLocation& where) override
    {
        TrackError::bug(std::move(message), std::move(error), where);
    }
    void config(const std::string& message, ErrorPtr error, bool notifyHost, const CodeLocation& where) override
    {
        TrackError::config(message, std::move(error), notifyHost, where);
    }
    void network(std::optional<std::string> message, ErrorPtr error, const CodeLocation& where) override
    {
        TrackError::network(std::move(message), nullptr, nullptr, std::move(error), std::nullopt, where);
    }
    void user(std::optional<std::string> message, ErrorPtr error, const CodeLocation& where) override
    {
        TrackError::user(std::move(message), std::move(error), where);
    }
    void didUpdateClientConfig(bool success, std::optional<std::string> reason, const CodeLocation& where) override
    {
        TrackApp::didUpdateClientConfig(success, std::move(reason), where);
    }
    void eligibilityCheck(bool success, const std::string& message, const CodeLocation& where) override
    {
        TrackApp::eligibilityCheck(success, message, where);
    }
    void willUpgradeLSAT(bool success, std::optional<std::string> reason, const CodeLocation& where) override
    {
        TrackApp::willUpgradeLSAT(success, std::move(reason), where);
    }
    void didUpgradeLSAT(bool success, std::optional<std::string> reason, const CodeLocation& where) override
    {
        TrackApp::didUpgradeLSAT(success, std::move(reason), where);
    }
    void willFallBackToWeb(const std::string& state, const std::string& reason, const std::string& category,
                           const std::string& message, std::optional<std::string> debugId, const CodeLocation& where) override
    {
        TrackApp::willFallBackToWeb(state, reason, category, message, std::move(debugId), where);
    }
    void profileShown(const CodeLocation& where) override { TrackApp::profileShown(where); }
};

} // namespace

std::shared_ptr<TrackingService> TrackingService::analytics()
{
    static const auto service = std::make_shared<AnalyticsTrackingService>();
    return service;
}

std::shared_ptr<TrackingService> TrackingService::current()
{
    return platform::Installed<TrackingService>::getOr(&TrackingService::analytics);
}

void TrackingService::install(std::shared_ptr<TrackingService> service)
{
    platform::Installed<TrackingService>::set(std::move(service));
}

} // namespace molvan
