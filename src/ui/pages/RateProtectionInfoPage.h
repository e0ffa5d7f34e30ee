#pragma once

#include "ui/paysheet/PaysheetPage.h"

namespace molvan {

// How the rate may change, reached from the rate-change notice: back to the home page and the policy.
//
//   Paysheet::presentPage("RateProtectionInfoPage");
class RateProtectionInfoPage final : public PaysheetPage {
public:
    MOLVAN_STATIC_IDENTIFIABLE(RateProtectionInfoPage)

    RateProtectionInfoPage();
};

} // namespace molvan
