#include "analytics/TrackApp.h"

#include "analytics/Analytics.h"

namespace molvan {

using E = TrackingEventName;
using O = TrackingOutcome;
using S = TrackingState;
using V = TrackingViewName;

void TrackApp::inAppCheckoutTriggered(CodeLocation where)
{
    Analytics::track(E::inappXoTriggered, std::move(where), O::success);
}

void TrackApp::flowCompleted(std::string from, CodeLocation where)
{
    Analytics::track(E::inappXoFlowCompletion, std::move(where), std::nullopt, std::nullopt, std::move(from));
}

void TrackApp::didUpdateClientConfig(bool success, std::optional<std::string> reason, CodeLocation where)
{
    Analytics::track(E::updateClientConfig, std::move(where), success ? O::succeeded : O::failure, S::review,
        std::move(reason));
}

void TrackApp::configUpdated(CodeLocation where)
{
    Analytics::track(E::updateClientConfig, std::move(where), O::updated);
}

void TrackApp::eligibilityCheck(bool success, std::optional<std::string> message, CodeLocation where)
{
    Analytics::track(E::inappXoPostAuthEligibilityCheck, std::move(where), success ? O::success : O::failure,
        S::review, std::move(message), V::reviewYourInformationScreen);
}

void TrackApp::willUpgradeLSAT(bool success, std::optional<std::string> reason, CodeLocation where)
{
    if (success)
        Analytics::track(E::inappXoLsatUpgradeRequest, std::move(where), O::attempted, S::review);
    else
        Analytics::track(E::inappXoPostLsatUpgradeRequest, std::move(where), O::cancelled, S::review,
            std::move(reason));
}

void TrackApp::didUpgradeLSAT(bool success, std::optional<std::string> reason, CodeLocation where)
{
    Analytics::track(E::inappXoPostLsatUpgradeRequest, std::move(where), success ? O::succeeded : O::failure,
        S::review, std::move(reason));
}

void TrackApp::willFallBackToWeb(std::string state, std::string reason, std::string category,
    std::optional<std::string> message, std::optional<std::string> debugId, CodeLocation where)
{
    TransitionDetails details;
    details.fallbackReason = std::move(reason);
    details.fallbackCategory = std::move(category);
    details.debugId = std::move(debugId);
    Analytics::trackTransition(E::fallbackToWebExperience, std::move(where), std::nullopt,
        TrackingStateText(std::move(state)), std::move(message), std::move(details));
}

void TrackApp::addAddressInWeb(bool success, CodeLocation where)
{
    if (success)
        return;
    static constexpr const char* warning = "WebSSO Auth failed in shipping";
    log(LogLevel::warn, { warning }, LogAudience::firstParty, LogGating::debugging, " ", "\n", where);
    Analytics::trackError("info", warning, std::move(where));
}

void TrackApp::appBackgrounded(CodeLocation where)
{
    Analytics::track(E::appBackgrounded, std::move(where), O::backgrounded);
}

void TrackApp::profileShown(CodeLocation where)
{
    Analytics::track(E::userProfileShown, std::move(where), std::nullopt, std::nullopt, std::nullopt,
        V::reviewYourInformationScreen);
}

void TrackApp::updateCurrencyVisiblilty(bool optionsShown, bool conversionShown, bool includeTransition,
    CodeLocation where)
{
    if (optionsShown)
        Analytics::trackImpression(E::currencyOptionsShown, where, O::shown, S::review, std::nullopt,
            V::currencyConversionView);
    if (conversionShown)
        Analytics::trackImpression(E::currencyConversionViewShown, where, O::shown, S::currencyConversion,
            std::nullopt, V::currencyConversionView);
    if (includeTransition)
        Analytics::trackTransition(E::currencyConversionViewShown, where, O::succeeded,
            TrackingStateText(S::currencyConversion));
}

void TrackApp::usedInitialsForProfile(bool usedInitials, CodeLocation where)
{
    if (usedInitials) {
        Analytics::trackImpression(E::profileInitialsShown, where, O::shown, S::userProfile, std::nullopt,
            V::reviewYourInformationScreen, V::profilePictureView);
        Analytics::trackError("info", "NO PROFILE USER PHOTO AVAILABLE, DEFAULTING TO INITIALS", std::move(where));
    } else {
        Analytics::trackImpression(E::profileImageShown, std::move(where), std::nullopt, S::review);
    }
}

} // namespace molvan
