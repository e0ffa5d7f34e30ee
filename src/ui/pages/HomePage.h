#pragma once

#include "ui/paysheet/PaysheetPage.h"

namespace molvan {

// The page on which the buyer reviews the order, chooses how to pay and pays. Built whole in its
// constructor, once per registry:
//  - header: the logo, the shared profile bubble, the amount;
//  - main: cart details, pay-with-balance, carousel, funding notice, split balance, currency, rate
//    change, shipping;
//  - footer: the rights link and the shared call-to-action button.
// Its call-to-action states: `base` (continue, or pay now when the checkout's pay mode said so when the
// page was built) and `addCard`.
//
//   auto home = std::make_shared<HomePage>();
//   home->buttonStates.at(ButtonStateKey::base).buttonText; // "Continue"
class HomePage final : public PaysheetPage {
public:
    MOLVAN_STATIC_IDENTIFIABLE(HomePage)

    HomePage();

    ButtonStateKey addCardButtonStateKey = ButtonStateKey::addCard;
    QString addCardLocalizedText;
    QString continueLocalizedText;
    QString payNowLocalizedText;

    // Where the rights link leads: the payment-methods page on Molvan's web host.
    [[nodiscard]] static QUrl rightsURL();
};

} // namespace molvan
