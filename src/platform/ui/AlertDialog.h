#pragma once

#include <QDialog>
#include <QString>

#include <functional>
#include <vector>

class QLabel;
class QPushButton;

namespace molvan::ui {

// An alert with a title, a message and buttons in exactly the order given (the platform's message box
// would reorder them by role). Shown window-modal with open(), never exec(), so nothing blocks. Picking
// an action closes the dialog, then runs the action's handler, then the dialog's `onDismiss`.
//
//   auto* d = new ui::AlertDialog(window, "Cancel checkout?", "You will go back to the shop.");
//   d->addAction({"OK", ui::AlertDialog::Style::normal, [] { cancel(); }});
//   d->addAction({"Cancel", ui::AlertDialog::Style::cancel, {}});
//   d->open();
class AlertDialog final : public QDialog {
    Q_OBJECT
public:
    enum class Style { normal, cancel };
    struct Action {
        QString title;
        Style style = Style::normal;
        std::function<void()> handler;
    };

    AlertDialog(QWidget* parent, const QString& title, const QString& message);

    void addAction(Action action);
    void setPreferredAction(int index);
    void setOnDismiss(std::function<void()> onDismiss) { m_onDismiss = std::move(onDismiss); }

    [[nodiscard]] QString title() const;
    [[nodiscard]] QString message() const;
    [[nodiscard]] const std::vector<Action>& actions() const { return m_actions; }
    [[nodiscard]] std::vector<QString> actionTitles() const;
    // Picks an action as the buyer would (tests, and the buttons themselves).
    void trigger(int index);

private:
    QLabel* m_title;
    QLabel* m_message;
    QWidget* m_buttons;
    std::vector<Action> m_actions;
    std::vector<QPushButton*> m_buttonWidgets;
    std::function<void()> m_onDismiss;
    bool m_done = false;
};

} // namespace molvan::ui
