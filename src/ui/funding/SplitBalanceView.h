#pragma once

#include "platform/ui/Constraint.h"
#include "ui/foundation/ViewModel.h"
#include "ui/funding/BalanceViewModel.h"
#include "ui/funding/SplitBalanceRow.h"
#include "ui/paysheet/ContentView.h"

#include <QWidget>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace molvan::ui {
class ImageView;
}

namespace molvan {

class FundingOption;
class SplitBalanceVM;

// The home page's row of balances: one SplitBalanceRow per balance currency of the payload's split
// plans, beside the balance icon. When a card is selected it enables the rows the card's split plans
// use (a card without split plans shows every row disabled) and records the plan that matches the
// switches as the buyer's plan (selectedPlanChanged, which the mutation state keeps for the approval).
//
// The switches always show the recorded plan: a toggle that leaves no plan of the card matching is
// undone and the row's alert box slides in; a card whose plans do not allow every balance switched on
// starts with the switches of the plan it records.
//
//   auto view = SplitBalanceView::create();   // replays the last payload and the selected card
//   view->rows().front()->usageSwitch();        // a tap there changes the recorded plan
class SplitBalanceView final : public QWidget,
                               public ContentView,
                               public ViewModelView,
                               public SplitBalanceRowDelegate {
    Q_OBJECT
public:
    MOLVAN_STATIC_IDENTIFIABLE(SplitBalanceView)

    SplitBalanceView();
    ~SplitBalanceView() override;
    [[nodiscard]] static std::shared_ptr<SplitBalanceView> create();

    // What the selection of a card does (the FISelected listener's work); null is an entry without a
    // funding option, such as the add-card entry.
    void cardSelected(std::shared_ptr<const FundingOption> option);

    [[nodiscard]] const std::shared_ptr<SplitBalanceVM>& viewModel() const { return m_viewModel; }
    [[nodiscard]] const std::vector<SplitBalanceRow*>& rows() const { return m_splitBalanceRows; }
    [[nodiscard]] SplitPlanStatus planStatus() const { return m_planStatus; }
    [[nodiscard]] SplitPlanStatus currentPlanStatus() const { return m_currentPlanStatus; }
    [[nodiscard]] SplitPlanStatus previousPlanStatus() const { return m_previousPlanStatus; }

    // ViewModelView: a new payload's rows replace the earlier ones.
    void updateData() override;
    void resetState() override;

    // ContentView
    QWidget* contentView() override { return this; }
    double desiredHeight() override;
    bool isVisible() override { return m_isVisible; }
    bool isPaysheetRow() const override { return true; }
    void willChangeHeight(HeightChange, bool, double, const AnimationAdder& animation, const CompletionAdder&) override;
    void didChangeHeight(HeightChange, bool, double, const AnimationAdder& animation, const CompletionAdder&) override;

    // SplitBalanceRowDelegate
    void balanceRowToggled(bool isOn, const std::optional<std::string>& fundingInstrumentId) override;

private:
    enum class Tracking { record, skip };

    void registerListeners();
    void applySelectedCard(Tracking tracking);
    void buildRows();
    void setUpViews();
    void removeRows();
    void showNoSplitPlan();
    void showSplitPlans(const FundingOption& option);
    void enableRows(const Plan& splitPlan);
    void updateRow(SplitBalanceRow* row, bool selected, bool disabled);
    PlanPtr fireMatchingPlan();
    // The enabled rows' switches and states follow `plan`: on exactly for the balances it pays with.
    void showPlan(const PlanPtr& plan);
    void setPlanStatus(SplitPlanStatus status);
    [[nodiscard]] static bool isEnabled(const SplitBalanceRow* row);

    std::shared_ptr<SplitBalanceVM> m_viewModel;
    bool m_isVisible = true;
    std::vector<SplitBalanceRow*> m_splitBalanceRows;
    SplitPlanStatus m_previousPlanStatus = SplitPlanStatus::hasSplitPlan;
    SplitPlanStatus m_currentPlanStatus = SplitPlanStatus::hasSplitPlan;
    SplitPlanStatus m_planStatus = SplitPlanStatus::hasSplitPlan;
    ui::ImageView* m_iconImage;
    QWidget* m_splitBalanceStackView;
    ui::ConstraintList m_layoutConstraints;
    ui::ConstraintList m_stackConstraints;
    // The card last selected, applied again to the rows a later payload builds.
    std::optional<std::shared_ptr<const FundingOption>> m_selectedCard;
};

} // namespace molvan
