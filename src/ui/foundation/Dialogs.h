#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QWidget;

namespace molvan {

namespace ui {
class AlertDialog;
}

// One action of a dialog: a title, a style, and the handler run when the buyer picks it.
struct DialogAction {
    enum class Style { normal, cancel };
    QString title;
    Style style = Style::normal;
    std::function<void()> actionHandler;
};

struct DialogConfig {
    std::optional<QString> title;
    std::optional<QString> message;
    std::optional<DialogAction> preferredAction;
    std::vector<DialogAction> actions; // shown in exactly this order
};

// A dialog of the checkout, shown over the top-most controller of the key window on the main queue.
// onDismiss runs when it goes away, after the picked action's handler.
//
//   auto dialog = std::make_shared<DialogControl>(DialogControl::Style::alert, [] { resume(); });
//   dialog->config.title = I18n::cancelCheckout();
//   dialog->config.actions = {{I18n::dialogOk(), DialogAction::Style::normal, [] { cancel(); }},
//                             {I18n::dialogCancel(), DialogAction::Style::cancel, {}}};
//   dialog->present();
class DialogControl final : public std::enable_shared_from_this<DialogControl> {
public:
    enum class Style { alert, actionSheet };
    // The routes a dialog can be about (the web fallback's routes that ask first).
    enum class Route { custom, fallback, addCard, addShippingAddress, paymentMethodRights };

    explicit DialogControl(Style style = Style::alert, std::function<void()> onDismiss = {});

    DialogConfig config;

    // "DIALOG_CONTINUE_TO_WEB" for addCard and addShippingAddress, "ERROR_MESSAGE_TITLE" for custom.
    [[nodiscard]] static std::optional<QString> title(Route route);
    // "DIALOG_ADD_CARD" / "DIALOG_ADD_SHIPPING_ADDRESS"; other routes leave the message as it is.
    DialogControl& setMessage(Route route);

    // Shows the dialog on a later turn of the main queue (at once when `now`).
    void present();
    void presentNow();
    [[nodiscard]] ui::AlertDialog* dialog() const;
    [[nodiscard]] bool isBeingPresented() const;

private:
    Style m_style;
    std::function<void()> m_onDismiss;
    std::shared_ptr<void> m_dialogGuard;
};

} // namespace molvan
