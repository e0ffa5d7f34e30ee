#pragma once

#include "ui/paysheet/PaysheetPage.h"

namespace molvan {

// The choice of currency conversion, reached from the home page's currency row: back to the home page, the shared profile bubble, and the conversion options.
//
//   Paysheet::presentPage("CurrencyConversionPage");
class CurrencyConversionPage final : public PaysheetPage {
public:
    MOLVAN_STATIC_IDENTIFIABLE(CurrencyConversionPage)

    CurrencyConversionPage();
};

} // namespace molvan
