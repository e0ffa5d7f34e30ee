#pragma once

#include "platform/ui/Constraint.h"
#include "ui/foundation/ViewModel.h"
#include "ui/funding/BalanceEntry.h"
#include "ui/paysheet/ContentView.h"

#include <QWidget>

#include <optional>
#include <string>
#include <vector>

class QLabel;

namespace molvan::ui {
class Button;
class ImageView;
class Switch;
}

namespace molvan {

// Who hears a row's switch: the split-balance view.
class SplitBalanceRowDelegate {
public:
    virtual ~SplitBalanceRowDelegate() = default;
    virtual void balanceRowToggled(bool isOn, const std::optional<std::string>& fundingInstrumentId) = 0;
};

// One balance currency of the split-balance view: its text and a switch that says whether the balance
// pays part of the order. A disabled row hides the switch, dims the text and shows an alert button;
// tapping it slides an orange box over the row from the right with an icon, the alert text and a
// close button that slides it away again (0.5 s each way).
//
// The row keeps no books: a change of its switch goes to its delegate, which records it and may put
// the switch back (setSwitchOn) when no plan allows the new combination.
//
//   auto* row = new SplitBalanceRow;
//   row->setBalanceEntry(entry);
//   row->setDelegate(view);
//   row->configure(entry);
//   row->setupImages();
class SplitBalanceRow final : public QWidget, public ContentView, public ViewModelView {
    Q_OBJECT
public:
    MOLVAN_STATIC_IDENTIFIABLE(SplitBalanceRow)

    // How far past the row's left edge the shown box reaches. Children are clipped to their row here,
    // so the box stops at the row's edge, where its icon stays in sight.
    static constexpr double leftOpenSpace = 0.0;
    // How far beyond the row's right edge the hidden box waits.
    static constexpr double hiddenOffset = 100.0;
    static constexpr double alertDuration = 0.5; // seconds

    explicit SplitBalanceRow(QWidget* parent = nullptr);
    ~SplitBalanceRow() override;

    // Shows the entry: text (dimmed when disabled), switch state (hidden when disabled), the alert
    // button (only when disabled) and the alert text; an enabled entry slides a shown alert away. It
    // does not store the entry as balanceEntry().
    void configure(const BalanceEntry& entry);
    void setupImages();

    // Puts the switch where the delegate says, as code does: no toggle is reported.
    void setSwitchOn(bool on);
    void showAlert();
    void hideAlert();
    [[nodiscard]] bool isAlertShown() const;

    [[nodiscard]] const std::optional<BalanceEntry>& balanceEntry() const { return m_balanceEntry; }
    void setBalanceEntry(std::optional<BalanceEntry> entry) { m_balanceEntry = std::move(entry); }
    [[nodiscard]] const std::vector<PlanPtr>& rowPlans() const { return m_rowPlans; }
    void setRowPlans(std::vector<PlanPtr> plans) { m_rowPlans = std::move(plans); }
    void setDelegate(SplitBalanceRowDelegate* delegate) { m_delegate = delegate; }
    [[nodiscard]] SplitBalanceRowDelegate* delegate() const { return m_delegate; }

    [[nodiscard]] QLabel* balanceLabel() const { return m_balanceLabel; }
    [[nodiscard]] ui::Switch* usageSwitch() const { return m_usageSwitch; }
    [[nodiscard]] ui::Button* alertButton() const { return m_alertButton; }
    [[nodiscard]] ui::Button* closeButton() const { return m_closeButton; }
    [[nodiscard]] QLabel* alertLabel() const { return m_alertLabel; }
    [[nodiscard]] QWidget* alertBox() const { return m_alertBox; }
    [[nodiscard]] ui::ImageView* alertImageView() const { return m_alertImageView; }

    QWidget* contentView() override { return this; }
    // The taller of the switch and the text, measured at the width it gets beside the switch in a row
    // `width` wide.
    [[nodiscard]] double heightAt(double width) const;
    // heightAt() the row's own width.
    double desiredHeight() override;

private:
    void setupViews();
    void switchAction(bool on);
    void slideAlert(bool show);

    QLabel* m_balanceLabel;
    ui::Switch* m_usageSwitch;
    ui::Button* m_alertButton;
    ui::ImageView* m_alertImageView;
    QLabel* m_alertLabel;
    ui::Button* m_closeButton;
    QWidget* m_alertBox;
    ui::ConstraintPtr m_showAlertConstraint;
    ui::ConstraintPtr m_hideAlertConstraint;
    ui::ConstraintList m_constraints;
    std::vector<PlanPtr> m_rowPlans;
    std::optional<BalanceEntry> m_balanceEntry;
    SplitBalanceRowDelegate* m_delegate = nullptr;
};

} // namespace molvan
