#include "analytics/TrackUser.h"

#include "analytics/Analytics.h"

namespace molvan {

using E = TrackingEventName;
using O = TrackingOutcome;
using S = TrackingState;
using V = TrackingViewName;

void TrackUser::processReview(bool tokenUpgraded, CodeLocation where)
{
    Analytics::trackClick(E::processReview, std::move(where), O::clicked, S::review,
        std::string("LSAT_UPGRADED: ") + (tokenUpgraded ? "TRUE" : "FALSE"), V::reviewYourInformationScreen,
        V::callToActionButtonView);
}

void TrackUser::cardPreferenceClicked(std::optional<std::string> message, CodeLocation where)
{
    Analytics::trackClick(E::cardPreferenceClicked, where, O::clicked, S::review, message, V::carouselView,
        V::preferredIcon);
    Analytics::trackImpression(E::cardPreferenceClicked, std::move(where), O::shown, S::review, std::move(message),
        V::carouselView, V::preferredIcon);
}

void TrackUser::scrollCarousel(bool increasing, CodeLocation where)
{
    const auto name = increasing ? E::fiScrollRight : E::fiScrollLeft;
    const auto outcome = increasing ? O::swipeRight : O::swipeLeft;
    Analytics::track(name, where, outcome);
    Analytics::track(name, std::move(where), outcome, std::nullopt, std::nullopt, V::reviewYourInformationScreen,
        V::carouselView);
}

void TrackUser::selectPreferredCard(std::string previous, CodeLocation where)
{
    Analytics::trackClick(E::cardPreferenceDeactivated, where, O::clicked, S::review, "PREVIOUS_REF: " + previous,
        V::carouselView, V::preferredIcon);
    Analytics::trackClick(E::cardPreferenceActivated, std::move(where), O::clicked, S::review, std::nullopt,
        V::carouselView, V::preferredIcon);
}

void TrackUser::shippingAddressTapped(CodeLocation where)
{
    Analytics::trackClick(E::shippingAddressTapped, std::move(where), O::clicked, S::shipping);
}

void TrackUser::shippingAddressUpdated(CodeLocation where)
{
    Analytics::trackClick(E::shippingAddressUpdated, std::move(where), O::updated, S::shipping);
}

} // namespace molvan
