#pragma once

#include "ui/paysheet/PaysheetPage.h"

namespace molvan {

// The 72-hour conversion offer, reached from the currency row for orders and authorisations: back to the home page and the offer.
//
//   Paysheet::presentPage("SeventyTwoHourConversionPage");
class SeventyTwoHourConversionPage final : public PaysheetPage {
public:
    MOLVAN_STATIC_IDENTIFIABLE(SeventyTwoHourConversionPage)

    SeventyTwoHourConversionPage();
};

} // namespace molvan
