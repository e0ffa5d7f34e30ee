#include "ui/foundation/Dialogs.h"

#include "lifecycle/State.h"
#include "molvan/ViewController.h"
#include "platform/dispatch/Dispatch.h"
#include "platform/ui/AlertDialog.h"
#include "platform/ui/KeyWindow.h"
#include "ui/foundation/L10n.h"

#include <QPointer>

namespace molvan {

DialogControl::DialogControl(Style style, std::function<void()> onDismiss)
    : m_style(style)
    , m_onDismiss(std::move(onDismiss))
{
}

std::optional<QString> DialogControl::title(Route route)
{
    switch (route) {
    case Route::addCard:
    case Route::addShippingAddress: return L10n("DIALOG_CONTINUE_TO_WEB").text();
    case Route::custom: return L10n("ERROR_MESSAGE_TITLE").text();
    case Route::fallback:
    case Route::paymentMethodRights: return std::nullopt;
    }
    return std::nullopt;
}

DialogControl& DialogControl::setMessage(Route route)
{
    if (route == Route::addCard)
        config.message = L10n("DIALOG_ADD_CARD").text();
    else if (route == Route::addShippingAddress)
        config.message = L10n("DIALOG_ADD_SHIPPING_ADDRESS").text();
    return *this;
}

void DialogControl::present()
{
    auto self = shared_from_this();
    dispatch::onMain([self] { self->presentNow(); }, dispatch::Turn::later);
}

void DialogControl::presentNow()
{
    auto top = ui::KeyWindow::topMostViewController();
    // A host that names no key window still has the sheet's window: the question comes up over it, never
    // as a loose window of its own somewhere on the screen.
    if (!top)
        if (auto state = State::shared())
            top = state->paysheetViewController();
    QWidget* parent = top ? top->view()->window() : nullptr;
    auto* d = new ui::AlertDialog(parent, config.title.value_or(QString()), config.message.value_or(QString()));
    d->setObjectName(m_style == Style::alert ? "DialogControl" : "DialogControlSheet");
    int preferred = -1;
    for (const auto& action : config.actions) {
        if (config.preferredAction && config.preferredAction->title == action.title)
            preferred = int(d->actions().size());
        d->addAction({action.title, action.style == DialogAction::Style::cancel ? ui::AlertDialog::Style::cancel : ui::AlertDialog::Style::normal,
            action.actionHandler});
    }
    d->setPreferredAction(preferred);
    d->setOnDismiss(m_onDismiss);
    m_dialogGuard = std::make_shared<QPointer<ui::AlertDialog>>(d);
    d->open();
}

ui::AlertDialog* DialogControl::dialog() const
{
    auto guard = std::static_pointer_cast<QPointer<ui::AlertDialog>>(m_dialogGuard);
    return guard ? guard->data() : nullptr;
}

bool DialogControl::isBeingPresented() const
{
    auto* d = dialog();
    return d && d->isVisible();
}

} // namespace molvan
