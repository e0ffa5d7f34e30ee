#include "ui/pages/ShippingDetailsPage.h"

#include "analytics/Analytics.h"
#include "config/WebRoute.h"
#include "events/Events.h"
#include "ui/details/ProfileImageBubble.h"
#include "ui/details/ShippingDetailsView.h"
#include "ui/foundation/ImageAsset.h"
#include "ui/funding/AddAction.h"
#include "ui/pages/HomePage.h"
#include "ui/pages/PaysheetPages.h"
#include "ui/paysheet/BackAction.h"
#include "ui/paysheet/Paysheet.h"

namespace molvan {

namespace {

void addAddressAction()
{
    Analytics::trackClick(TrackingEventName::addShippingAddressClicked, CodeLocation::here("init()"),
        TrackingOutcome::clicked, TrackingState::shipping, std::nullopt, TrackingViewName::addressBookScreen,
        TrackingViewName::shippingAddressView);
    Events::fire(EventTypeData::openWeb{std::make_shared<const WebRoute>(WebRoute::addShippingAddress())});
}

} // namespace

ShippingDetailsPage::ShippingDetailsPage()
{
    setViews(PaysheetSection::header, {
        ui::makeShared<BackAction>(HomePage::typeId()),
        PaysheetPages::profileImageBubble(),
        ui::makeShared<AddAction>(image(ImageAsset::addIcon), [](QAbstractButton*) { addAddressAction(); }),
    });
    setViews(PaysheetSection::main, {ShippingDetailsView::create()});
}

} // namespace molvan
