#pragma once

#include "ui/paysheet/PaysheetPage.h"

namespace molvan {

// A profile link's web page inside the sheet: its back button walks back through the page's own history first, then returns to the profile page.
//
//   Paysheet::presentPage("WebViewPage");
class WebViewPage final : public PaysheetPage {
public:
    MOLVAN_STATIC_IDENTIFIABLE(WebViewPage)

    WebViewPage();
};

} // namespace molvan
