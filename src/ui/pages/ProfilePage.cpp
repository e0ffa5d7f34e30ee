#include "ui/pages/ProfilePage.h"

#include "analytics/Analytics.h"
#include "events/Events.h"
#include "platform/log/Log.h"
#include "ui/details/ProfileImageBubble.h"
#include "ui/details/ProfilePageHeaderView.h"
#include "ui/details/ProfileView.h"
#include "ui/foundation/L10n.h"
#include "ui/funding/CTAButton.h"
#include "ui/pages/HomePage.h"
#include "ui/pages/PaysheetPages.h"
#include "ui/paysheet/BackAction.h"
#include "ui/paysheet/Paysheet.h"

namespace molvan {

namespace {

void logoutAction(const ButtonState&)
{
    Analytics::trackClick(TrackingEventName::logoutClicked, CodeLocation::here("init()"), TrackingOutcome::clicked,
        TrackingState::userProfile, std::nullopt, TrackingViewName::userProfileScreen, TrackingViewName::logoutView);
    log(LogLevel::log, {"Log out tapped"}, LogAudience::firstParty, LogGating::debugging);
    Events::fire(EventTypeData::logout{});
}

} // namespace

ProfilePage::ProfilePage()
    : logoutTextLocalized(L10n("NAVIGATION_LOGOUT_BUTTON").text())
{
    setViews(PaysheetSection::main, {ProfileView::create()});
    setViews(PaysheetSection::header, {
        ui::makeShared<BackAction>(HomePage::typeId()),
        PaysheetPages::profileImageBubble(),
        ProfilePageHeaderView::create(),
    });
    setViews(PaysheetSection::footer, {PaysheetPages::ctaButton()});
    setPrimaryCTA({logoutTextLocalized, CTAButtonColors::blueBorderOnly, &logoutAction});
}

} // namespace molvan
