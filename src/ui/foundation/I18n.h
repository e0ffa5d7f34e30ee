#pragma once

#include <QString>

namespace molvan {

// The static localised texts of the checkout, each resolved once through L10n on first use and kept.
//
//   button->setText(I18n::payNow());
class I18n final {
public:
    static const QString& startup1();
    static const QString& startup2();
    static const QString& startup3();
    static const QString& finishingUp();
    static const QString& shutdown1();
    static const QString& shutdown2();
    static const QString& payNow();
    static const QString& continueButton();
    static const QString& logoutButton();
    static const QString& cancelCheckout();
    static const QString& logoutCheckout();
    static const QString& dialogOk();
    static const QString& dialogCancel();
    static const QString& dialogContinueToWeb();
    static const QString& dialogAddCard();
    static const QString& dialogAddShippingAddress();
    static const QString& errorMessageTitle();
    static const QString& errorMessageSubtitle();
};

} // namespace molvan
