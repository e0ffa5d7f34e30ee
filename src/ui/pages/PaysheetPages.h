#pragma once

#include "ui/paysheet/Paysheet.h"

#include <memory>
#include <utility>
#include <vector>

namespace molvan {

class CTAButton;
class ProfileImageBubble;

// The sheet's pages as a checkout shows them: the frame's registry (Paysheet) knows no page of its own,
// and this is where the pages made of the funding, details and currency views are put into it.
//
// install() gives the registry the default page list and the makers of the two views shown on several
// pages at once, and gives the lifecycle the real sheet (SheetServices::realSheet()); the engine calls it
// when it is first used, before any registry is made, and calling it again changes nothing. A registry
// made before install() has no default pages.
//
//   PaysheetPages::install();
//   Paysheet::presentPage("HomePage");
//   auto cta = PaysheetPages::ctaButton();      // the same button on the home and profile pages
class PaysheetPages final {
public:
    PaysheetPages() = delete;

    static void install();
    // The default pages in their registration order: the start's loading page, home, profile, web view,
    // shipping details, currency conversion, rate protection, 72-hour conversion, then the loading
    // pages of finishing, shutdown and error.
    [[nodiscard]] static std::vector<std::pair<QString, Paysheet::PageMaker>> defaultPages();

    // The two views shown on several pages at once, one of each per registry: made on first read and
    // dropped with the registry (the next registry's pages make new ones).
    [[nodiscard]] static std::shared_ptr<CTAButton> ctaButton();
    static void setCtaButton(std::shared_ptr<CTAButton> button);
    [[nodiscard]] static std::shared_ptr<ProfileImageBubble> profileImageBubble();
    static void setProfileImageBubble(std::shared_ptr<ProfileImageBubble> bubble);
};

} // namespace molvan
