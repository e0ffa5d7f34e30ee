#pragma once

#include "platform/log/Log.h"

#include <optional>
#include <string>

namespace molvan {

// Trackers of what the checkout itself does. Each records fixed codes; every call carries the caller's
// code location.
//
//   TrackApp::eligibilityCheck(true, "Authorization received");
//   TrackApp::willFallBackToWeb("Fetch Payload", "network error", "error", "Error: " + text, debugId);
class TrackApp {
public:
    static void inAppCheckoutTriggered(CodeLocation where = {});
    // `from` is "from web" or "not web".
    static void flowCompleted(std::string from, CodeLocation where = {});
    static void didUpdateClientConfig(bool success, std::optional<std::string> reason, CodeLocation where = {});
    // The engine's configuration setter.
    static void configUpdated(CodeLocation where = {});
    static void eligibilityCheck(bool success, std::optional<std::string> message, CodeLocation where = {});
    static void willUpgradeLSAT(bool success, std::optional<std::string> reason, CodeLocation where = {});
    static void didUpgradeLSAT(bool success, std::optional<std::string> reason, CodeLocation where = {});
    static void willFallBackToWeb(std::string state, std::string reason, std::string category,
        std::optional<std::string> message, std::optional<std::string> debugId, CodeLocation where = {});
    static void addAddressInWeb(bool success, CodeLocation where = {});
    static void appBackgrounded(CodeLocation where = {});
    static void profileShown(CodeLocation where = {});
    static void updateCurrencyVisiblilty(bool optionsShown, bool conversionShown, bool includeTransition,
        CodeLocation where = {});
    static void usedInitialsForProfile(bool usedInitials, CodeLocation where = {});
};

} // namespace molvan
