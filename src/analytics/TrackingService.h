#pragma once

#include "molvan/Error.h"
#include "platform/log/Log.h"

#include <memory>
#include <optional>
#include <string>

namespace molvan {

// The error reports and tracking records the checkout lifecycle makes (the `TrackError`, `Analytics` and
// `TrackApp` calls), in one seam so the lifecycle's records can be checked on their own. Texts are the
// wire texts of the tracking codes ("inapp_xo_entry", "review", ...).
//
// current() is the installed service, or the one over the analytics subsystem when none is installed.
// Tests install a recorder.
//
//   if (auto t = TrackingService::current())
//       t->eligibilityCheck(true, "forceEligible: true", CodeLocation::here());
class TrackingService {
public:
    enum class EntryKind { generic, click, impression };

    virtual ~TrackingService() = default;

    // Analytics.track / trackClick / trackImpression.
    virtual void track(EntryKind kind, const std::string& event, const CodeLocation& where,
                       std::optional<std::string> outcome, std::optional<std::string> state,
                       std::optional<std::string> message, std::optional<std::string> firstView,
                       std::optional<std::string> secondView) = 0;
    // Analytics.trackTransition, with no fallback reason, category, screens or further texts.
    virtual void trackTransition(const std::string& name, const CodeLocation& where, const std::string& outcome,
                                 const std::string& state, const std::string& text) = 0;

    // TrackError: a minor bug (logged only), a configuration error (reported again as "third party" when
    // notifyHost), a network error, a user error.
    virtual void bug(std::optional<std::string> message, ErrorPtr error, const CodeLocation& where) = 0;
    virtual void config(const std::string& message, ErrorPtr error, bool notifyHost, const CodeLocation& where) = 0;
    virtual void network(std::optional<std::string> message, ErrorPtr error, const CodeLocation& where) = 0;
    virtual void user(std::optional<std::string> message, ErrorPtr error, const CodeLocation& where) = 0;

    // TrackApp.
    virtual void didUpdateClientConfig(bool success, std::optional<std::string> reason, const CodeLocation& where) = 0;
    virtual void eligibilityCheck(bool success, const std::string& message, const CodeLocation& where) = 0;
    virtual void willUpgradeLSAT(bool success, std::optional<std::string> reason, const CodeLocation& where) = 0;
    virtual void didUpgradeLSAT(bool success, std::optional<std::string> reason, const CodeLocation& where) = 0;
    virtual void willFallBackToWeb(const std::string& state, const std::string& reason, const std::string& category,
                                   const std::string& message, std::optional<std::string> debugId,
                                   const CodeLocation& where) = 0;
    virtual void profileShown(const CodeLocation& where) = 0;

    [[nodiscard]] static std::shared_ptr<TrackingService> current();
    static void install(std::shared_ptr<TrackingService> service);
    // The service over the analytics subsystem (TrackError, Analytics, TrackApp).
    [[nodiscard]] static std::shared_ptr<TrackingService> analytics();
};

} // namespace molvan
