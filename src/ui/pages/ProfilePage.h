#pragma once

#include "ui/paysheet/PaysheetPage.h"

namespace molvan {

// The buyer's profile, reached from the profile bubble: back to the home page, the shared bubble, the
// buyer's name and links, and the shared call-to-action button in the log-out state. Its log-out only
// asks: the sheet confirms before anything is reset.
//
//   Paysheet::presentPage("ProfilePage");
class ProfilePage final : public PaysheetPage {
public:
    MOLVAN_STATIC_IDENTIFIABLE(ProfilePage)

    ProfilePage();

    QString logoutTextLocalized;
};

} // namespace molvan
