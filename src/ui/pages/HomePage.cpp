#include "ui/pages/HomePage.h"

#include "analytics/Analytics.h"
#include "analytics/TrackUser.h"
#include "config/WebRoute.h"
#include "events/Events.h"
#include "lifecycle/EngineServices.h"
#include "lifecycle/State.h"
#include "platform/opener/UrlOpener.h"
#include "ui/currency/CurrencyView.h"
#include "ui/currency/RateChangeView.h"
#include "ui/details/AmountView.h"
#include "ui/details/CartDetailsView.h"
#include "ui/details/Legalese.h"
#include "ui/details/ProfileImageBubble.h"
#include "ui/details/ShippingView.h"
#include "ui/foundation/ImageAsset.h"
#include "ui/foundation/L10n.h"
#include "ui/funding/CTAButton.h"
#include "ui/funding/CarouselView.h"
#include "ui/funding/FundingInstrumentDescriptionView.h"
#include "ui/funding/PayBalanceView.h"
#include "ui/funding/SplitBalanceView.h"
#include "ui/pages/PaysheetPages.h"
#include "ui/paysheet/LogoImageView.h"
#include "ui/paysheet/Paysheet.h"

#include <QUrl>

namespace molvan {

namespace {

CodeLocation initLocation(std::source_location where = std::source_location::current())
{
    return CodeLocation::here("init()", where);
}

void reviewProcessed()
{
    auto state = State::shared();
    TrackUser::processReview(state && state->upgradedToken(), initLocation());
}

void continueAction(const ButtonState&)
{
    if (auto engine = EngineServices::current())
        engine->finishing();
    reviewProcessed();
}

void payNowAction(const ButtonState&)
{
    if (auto engine = EngineServices::current())
        engine->shutdown(false, nullptr);
    reviewProcessed();
}

void addCardAction(const ButtonState&)
{
    Analytics::trackClick(TrackingEventName::addFiTapped, initLocation(), TrackingOutcome::clicked, TrackingState::review,
        std::nullopt, TrackingViewName::reviewYourInformationScreen, TrackingViewName::addCardButtonView);
    Events::fire(EventTypeData::openWeb{std::make_shared<const WebRoute>(WebRoute::addCard())});
    Analytics::track(TrackingEventName::addNewCardDialog, initLocation(), TrackingOutcome::approved, TrackingState::review);
}

void rightsLinkAction()
{
    Analytics::trackClick(TrackingEventName::paymentRightsandpoliciesClicked, initLocation(), TrackingOutcome::clicked,
        TrackingState::review, std::nullopt, TrackingViewName::policiesAndRightsView, TrackingViewName::policiesAndRightsView);
    const QUrl rights = HomePage::rightsURL();
    if (rights.isValid())
        platform::UrlOpener::current().open(rights, [](bool) {});
}

std::shared_ptr<Legalese> rightsLink()
{
    const QColor primary = color(Paysheet::config().colorSheet, ColorType::primary);
    const AttributedString first(L10n("COMPANY_VIEW_YOUR_RIGHTS_PART_1").text(), {.color = primary});
    const AttributedString second(L10n("COMPANY_VIEW_YOUR_RIGHTS_PART_2").text(), {.color = primary});
    const AttributedString joined = AttributedString::format(first, {second});
    auto legalese = Legalese::create(joined.string(), &rightsLinkAction);
    legalese->setAttributedText(joined);
    return legalese;
}

} // namespace

QUrl HomePage::rightsURL()
{
    return QUrl(QStringLiteral("https://www.molvan.com/webapps/mpp/popup/about-payment-methods"), QUrl::StrictMode);
}

HomePage::HomePage()
    : addCardLocalizedText(L10n("FUNDING_INSTRUMENT_ADD_CARD_BUTTON").text())
    , continueLocalizedText(L10n("NAVIGATION_CONTINUE_BUTTON").text())
    , payNowLocalizedText(L10n("PAYSHEET_PAYNOW").text())
{
    setViews(PaysheetSection::header, {
        ui::makeShared<LogoImageView>(image(ImageAsset::molVanLogo), 24),
        PaysheetPages::profileImageBubble(),
        AmountView::create(),
    });
    setViews(PaysheetSection::main, {
        CartDetailsView::create(),
        PayBalanceView::create(),
        ui::makeShared<CarouselView>(),
        ui::makeShared<FundingInstrumentDescriptionView>(),
        SplitBalanceView::create(),
        CurrencyView::create(),
        RateChangeView::create(),
        ShippingView::create(),
    });
    setViews(PaysheetSection::footer, {rightsLink(), PaysheetPages::ctaButton()});

    // Read once: a page already built keeps its choice.
    if (defaultButtonState() == ButtonStateKey::continue_)
        setPrimaryCTA({continueLocalizedText, CTAButtonColors::blue, &continueAction});
    else
        setPrimaryCTA({payNowLocalizedText, CTAButtonColors::blue, &payNowAction});
    buttonStates[addCardButtonStateKey] = {addCardLocalizedText, CTAButtonColors::blueBorderOnly, &addCardAction};
}

} // namespace molvan
