#pragma once

#include "platform/log/Log.h"

#include <optional>
#include <string>

namespace molvan {

// Trackers of what the buyer does on the sheet.
//
//   TrackUser::processReview(State::shared().upgradedToken);
//   TrackUser::scrollCarousel(newIndex > oldIndex);
class TrackUser {
public:
    static void processReview(bool tokenUpgraded, CodeLocation where = {});
    static void cardPreferenceClicked(std::optional<std::string> message, CodeLocation where = {});
    static void scrollCarousel(bool increasing, CodeLocation where = {});
    static void selectPreferredCard(std::string previous, CodeLocation where = {});
    static void shippingAddressTapped(CodeLocation where = {});
    static void shippingAddressUpdated(CodeLocation where = {});
};

} // namespace molvan
