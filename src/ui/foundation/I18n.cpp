#include "ui/foundation/I18n.h"

#include "ui/foundation/L10n.h"

namespace molvan {

#define MOLVAN_I18N(name, key)                                                                                      \
    const QString& I18n::name()                                                                                     \
    {                                                                                                               \
        static const QString text = L10n(QStringLiteral(key)).text();                                               \
        return text;                                                                                                \
    }

MOLVAN_I18N(startup1, "STARTUP_1")
MOLVAN_I18N(startup2, "STARTUP_2")
MOLVAN_I18N(startup3, "STARTUP_3")
MOLVAN_I18N(finishingUp, "PAYSHEET_FINISHING_UP")
MOLVAN_I18N(shutdown1, "SHUTDOWN_1")
MOLVAN_I18N(shutdown2, "SHUTDOWN_2")
MOLVAN_I18N(payNow, "PAYSHEET_PAYNOW")
MOLVAN_I18N(continueButton, "NAVIGATION_CONTINUE_BUTTON")
MOLVAN_I18N(logoutButton, "NAVIGATION_LOGOUT_BUTTON")
MOLVAN_I18N(cancelCheckout, "CANCEL_CHECKOUT")
MOLVAN_I18N(logoutCheckout, "LOGOUT_CHECKOUT")
MOLVAN_I18N(dialogOk, "DIALOG_ACTION_OK")
MOLVAN_I18N(dialogCancel, "DIALOG_ACTION_CANCEL")
MOLVAN_I18N(dialogContinueToWeb, "DIALOG_CONTINUE_TO_WEB")
MOLVAN_I18N(dialogAddCard, "DIALOG_ADD_CARD")
MOLVAN_I18N(dialogAddShippingAddress, "DIALOG_ADD_SHIPPING_ADDRESS")
MOLVAN_I18N(errorMessageTitle, "ERROR_MESSAGE_TITLE")
MOLVAN_I18N(errorMessageSubtitle, "ERROR_MESSAGE_SUBTITLE")

#undef MOLVAN_I18N

} // namespace molvan
