#pragma once

#include "platform/ui/View.h"
#include "ui/foundation/AttributedString.h"
#include "ui/paysheet/ContentView.h"

#include <QLabel>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace molvan {

// A short centred legal text at the foot of a page section. The whole view is one tap target: with a
// destination a tap presents that page, with an action it runs it; without either it is not tappable.
// The label keeps the size it took when fitted to its text and sits centred in a strip as wide as its
// host, 8 points above the host's bottom.
//
//   auto legal = ui::makeShared<Legalese>(text, [](const ui::Tap&) { Paysheet::presentPage("ProfilePage"); });
class Legalese final : public QWidget, public ContentView {
    Q_OBJECT
public:
    MOLVAN_STATIC_IDENTIFIABLE(Legalese)
    using Action = std::function<void()>;

    Legalese();
    Legalese(const QString& text, std::optional<QString> destination);
    explicit Legalese(const QString& text, Action action = {});
    Legalese(const AttributedString& text, std::optional<QString> destination);
    Legalese(const AttributedString& text, Action action);

    [[nodiscard]] static std::shared_ptr<Legalese> create(const QString& text, Action action)
    {
        return ui::makeShared<Legalese>(text, std::move(action));
    }
    // The label takes the attributed text (its plain characters are the ones it was made with).
    void setAttributedText(AttributedString text);
    [[nodiscard]] const AttributedString& attributedText() const { return m_text; }
    // What a tap anywhere on the view does.
    void tap();

    [[nodiscard]] QLabel* label() const { return m_label; }
    [[nodiscard]] bool isTappable() const { return m_tappable; }

    QWidget* contentView() override { return this; }
    double desiredHeight() override;
    ui::ConstraintList contentConstraints(QWidget* host, const ContentPage& page) override;

private:
    void setUp();
    void setText(const QString& text);
    void setText(const AttributedString& text);
    void fitLabel(const QString& plain);
    void makeTappable(Action action);

    QLabel* m_label;
    AttributedString m_text;
    Action m_action;
    bool m_tappable = false;
};

} // namespace molvan
