#pragma once

#include "platform/ui/Button.h"
#include "ui/paysheet/ButtonState.h"
#include "ui/paysheet/ContentView.h"
#include "ui/paysheet/PaysheetPage.h"

#include <QRectF>

#include <memory>

namespace molvan {

class FIModelBase;

// The one wide call-to-action button of the sheet (PaysheetPages::ctaButton()), in the footers of the home
// and profile pages. It follows the sheet on its own: at every page change it takes the new page's
// primary state (on the home page, the state of the card chosen last), and at every centred or selected
// card the state that card asks for, with the continue or pay-now text of the checkout's pay mode. A tap
// runs the shown state's action.
//
// One action per tap until the next page change: a second tap before the sheet moves on (a double tap,
// a tap while a page change is under way) is refused with a log line, so a double tap on Continue sends
// one approval. rearm() gives the button back when the buyer returns to the same page without a page
// change (a question answered "Cancel", a web page closed).
//
//   auto cta = CTAButton::create(QRectF(0, 0, 0, 48));
//   footer->appendView(cta, PaysheetSection::footer);
class CTAButton final : public ui::Button, public ContentView {
    Q_OBJECT
public:
    MOLVAN_STATIC_IDENTIFIABLE(CTAButton)

    // Made with `frame` (corner radius half its height), then its three bus listeners are registered;
    // a stored page or card event may give it a state at once.
    [[nodiscard]] static std::shared_ptr<CTAButton> create(const QRectF& frame);
    explicit CTAButton(const QRectF& frame);

    [[nodiscard]] const ButtonState& ctaState() const { return m_ctaState; }
    [[nodiscard]] const std::shared_ptr<const FIModelBase>& latestModelSelected() const { return m_latestModelSelected; }
    // The page the sheet last moved to (the undefined page before the first, or once that page is gone).
    [[nodiscard]] std::shared_ptr<const PaysheetPage> currentPaysheetPage() const;
    [[nodiscard]] bool isArmed() const { return m_armed; }

    void pageWillChange(const std::shared_ptr<const ContentPage>& oldPage, const std::shared_ptr<const ContentPage>& newPage);
    void updateState(const std::shared_ptr<const FIModelBase>& model);
    void setState(ButtonState state);
    void applyColors(const ButtonState& state);
    // The tap: runs the shown state's action once, handing it that state.
    void actionParser();
    void rearm() { m_armed = true; }

    // ---- ContentView
    QWidget* contentView() override { return this; }
    // The title's height plus four grid steps, and never less than the frame's height plus the two
    // grid steps its constraints leave below it.
    double desiredHeight() override;
    ui::ConstraintList contentConstraints(QWidget* host, const ContentPage& page) override;
    void buyerReturned() override { rearm(); }

private:
    void registerListeners();

    ButtonState m_ctaState;
    std::shared_ptr<const FIModelBase> m_latestModelSelected;
    // Weak: the page holds the button in its footer.
    std::weak_ptr<const PaysheetPage> m_currentPaysheetPage;
    double m_frameHeight;
    bool m_armed = true;
};

} // namespace molvan
