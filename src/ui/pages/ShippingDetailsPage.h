#pragma once

#include "ui/paysheet/PaysheetPage.h"

namespace molvan {

// The buyer's shipping addresses, reached from the home page's shipping row: back to the home page, the shared profile bubble, the add-address button (which opens the web checkout's add-address route) and the address list.
//
//   Paysheet::presentPage("ShippingDetailsPage");
class ShippingDetailsPage final : public PaysheetPage {
public:
    MOLVAN_STATIC_IDENTIFIABLE(ShippingDetailsPage)

    ShippingDetailsPage();
};

} // namespace molvan
