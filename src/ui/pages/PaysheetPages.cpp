#include "ui/pages/PaysheetPages.h"

#include "lifecycle/Transition.h"
#include "ui/details/ProfileImageBubble.h"
#include "ui/funding/CTAButton.h"
#include "ui/pages/CurrencyConversionPage.h"
#include "ui/pages/HomePage.h"
#include "ui/pages/PaysheetSheetServices.h"
#include "ui/pages/ProfilePage.h"
#include "ui/pages/RateProtectionInfoPage.h"
#include "ui/pages/SeventyTwoHourConversionPage.h"
#include "ui/pages/ShippingDetailsPage.h"
#include "ui/pages/WebViewPage.h"
#include "ui/paysheet/LoadingPage.h"

namespace molvan {

namespace {

template<typename Page>
Paysheet::PageMaker maker()
{
    return [] { return std::make_shared<Page>(); };
}

ContentViewPtr makeCtaButton()
{
    return CTAButton::create(QRectF(0, 0, 0, 6 * Paysheet::config().gridSize));
}

ContentViewPtr makeProfileImageBubble()
{
    return ProfileImageBubble::create();
}

} // namespace

void PaysheetPages::install()
{
    static const bool installed = [] {
        Paysheet::setDefaultPageMakers(defaultPages());
        Paysheet::setSharedViewMaker(CTAButton::typeId(), &makeCtaButton);
        Paysheet::setSharedViewMaker(ProfileImageBubble::typeId(), &makeProfileImageBubble);
        SheetServices::installRealSheet(makePaysheetSheetServices());
        return true;
    }();
    (void)installed;
}

std::vector<std::pair<QString, Paysheet::PageMaker>> PaysheetPages::defaultPages()
{
    return {
        {QString::fromStdString(loadingPageId<Transition::Start>()), [] { return makeLoadingPage<Transition::Start>(); }},
        {QStringLiteral("HomePage"), maker<HomePage>()},
        {QStringLiteral("ProfilePage"), maker<ProfilePage>()},
        {QStringLiteral("WebViewPage"), maker<WebViewPage>()},
        {QStringLiteral("ShippingDetailsPage"), maker<ShippingDetailsPage>()},
        {QStringLiteral("CurrencyConversionPage"), maker<CurrencyConversionPage>()},
        {QStringLiteral("RateProtectionInfoPage"), maker<RateProtectionInfoPage>()},
        {QStringLiteral("SeventyTwoHourConversionPage"), maker<SeventyTwoHourConversionPage>()},
        {QString::fromStdString(loadingPageId<Transition::Finishing>()), [] { return makeLoadingPage<Transition::Finishing>(); }},
        {QString::fromStdString(loadingPageId<Transition::Shutdown>()), [] { return makeLoadingPage<Transition::Shutdown>(); }},
        {QString::fromStdString(loadingPageId<Transition::Error>()), [] { return makeLoadingPage<Transition::Error>(); }},
    };
}

std::shared_ptr<CTAButton> PaysheetPages::ctaButton()
{
    install();
    return std::static_pointer_cast<CTAButton>(Paysheet::sharedView(CTAButton::typeId()));
}

void PaysheetPages::setCtaButton(std::shared_ptr<CTAButton> button)
{
    Paysheet::setSharedView(CTAButton::typeId(), std::move(button));
}

std::shared_ptr<ProfileImageBubble> PaysheetPages::profileImageBubble()
{
    install();
    return std::static_pointer_cast<ProfileImageBubble>(Paysheet::sharedView(ProfileImageBubble::typeId()));
}

void PaysheetPages::setProfileImageBubble(std::shared_ptr<ProfileImageBubble> bubble)
{
    Paysheet::setSharedView(ProfileImageBubble::typeId(), std::move(bubble));
}

} // namespace molvan
