#include "ui/funding/SplitBalanceView.h"

#include "analytics/Analytics.h"
#include "events/Events.h"
#include "lifecycle/GraphQLMutationState.h"
#include "lifecycle/State.h"
#include "models/funding/FundingOption.h"
#include "platform/log/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Layout.h"
#include "platform/ui/View.h"
#include "ui/foundation/Colors.h"
#include "ui/foundation/ImageAsset.h"
#include "ui/funding/FIModel.h"
#include "ui/funding/SplitBalanceVM.h"
#include "ui/paysheet/Labels.h"
#include "ui/paysheet/Paysheet.h"

#include <QPointer>

#include <algorithm>

namespace molvan {

namespace {

using A = ui::Attribute;

void debugLog(LogLevel level, std::initializer_list<LogItem> items)
{
    log(level, items, LogAudience::firstParty, LogGating::debugging);
}

std::string describePlans(const std::vector<Plan>& plans)
{
    std::string text = "[";
    for (const Plan& plan : plans)
        text += (text.size() > 1 ? ", " : "") + plan.id().value_or("nil");
    return text + "]";
}

bool paysWith(const Plan& plan, const std::string& instrumentId)
{
    return std::any_of(plan.fundingSources().begin(), plan.fundingSources().end(), [&](const FundingSource& source) {
        return source.fundingInstrument() && source.fundingInstrument()->id() == instrumentId;
    });
}

// A row's height in a stack `width` wide.
double rowHeight(const SplitBalanceRow* row, double width)
{
    return row->heightAt(width) + 2 * Paysheet::config().gridSize;
}

} // namespace

SplitBalanceView::SplitBalanceView()
{
    setObjectName(QStringLiteral("SplitBalanceView"));
    ui::setTypeName(this, typeId());
    const auto& config = Paysheet::config();
    m_iconImage = new ui::ImageView;
    m_iconImage->setObjectName(QStringLiteral("balanceIcon"));
    ui::setFrame(m_iconImage, config.tableCellIconSize);
    m_iconImage->setTemplateTint(colorOf(ColorType::label));
    ui::setTranslatesAutoresizingMask(m_iconImage, false);
    m_splitBalanceStackView = new QWidget;
    m_splitBalanceStackView->setObjectName(QStringLiteral("splitBalanceStackView"));
    ui::setTranslatesAutoresizingMask(m_splitBalanceStackView, false);

    // The model replays the last payload into updateData() before it is stored here, so that refresh
    // finds no model and the rows are built below instead; the card selected is applied after them.
    auto model = SplitBalanceVM::create(this);
    m_viewModel = std::move(model);
    buildRows();
    setUpViews();
    ui::setNeedsLayout(this);
    registerListeners();
    ui::setTranslatesAutoresizingMask(this, false);
}

SplitBalanceView::~SplitBalanceView()
{
    if (m_viewModel)
        m_viewModel->detachView();
    ui::Constraint::deactivate(m_layoutConstraints);
    ui::Constraint::deactivate(m_stackConstraints);
    // Children not yet added (no rows ever) are not owned by Qt.
    if (!m_iconImage->parent())
        delete m_iconImage;
    if (!m_splitBalanceStackView->parent())
        delete m_splitBalanceStackView;
}

std::shared_ptr<SplitBalanceView> SplitBalanceView::create()
{
    return ui::makeShared<SplitBalanceView>();
}

void SplitBalanceView::registerListeners()
{
    QPointer<SplitBalanceView> weak(this);
    Events::listenFor<EventTypeData::FISelected>(ui::describe(this).toStdString(), EventPlayback::lastSuccessful,
        [weak](const EventTypeData::FISelected& selected, const ErrorPtr&) {
            if (weak)
                weak->cardSelected(selected.model ? selected.model->data() : nullptr);
        });
}

void SplitBalanceView::cardSelected(std::shared_ptr<const FundingOption> option)
{
    m_selectedCard = std::move(option);
    applySelectedCard(Tracking::record);
}

void SplitBalanceView::setPlanStatus(SplitPlanStatus status)
{
    m_previousPlanStatus = m_planStatus;
    m_planStatus = status;
    m_currentPlanStatus = status;
}

void SplitBalanceView::applySelectedCard(Tracking tracking)
{
    if (!m_selectedCard)
        return;
    const std::shared_ptr<const FundingOption> option = *m_selectedCard;
    if (!option) {
        debugLog(LogLevel::log, {"Model has no plans - check data"});
        m_isVisible = false;
        setPlanStatus(SplitPlanStatus::noPlan);
        return;
    }
    std::vector<PlanPtr> plans;
    for (const Plan& plan : option->allPlans())
        plans.emplace_back(option, &plan);
    if (!plans.empty())
        if (const auto& selections = State::shared()->mutationState())
            selections->setSelectedPlan(plans.front());
    if (m_viewModel) {
        m_viewModel->selectedRowStorage().clear();
        m_viewModel->setAllPlans(plans);
        m_viewModel->selectedRowStorage()[option->id().value_or("")] = true;
    }
    debugLog(LogLevel::trace, {"Current SoloPlan: ", option->plans().soloPlan().id()});
    debugLog(LogLevel::trace, {"Current SplitPlan: ", describePlans(option->plans().splitPlans())});
    if (option->plans().splitPlans().empty()) {
        showNoSplitPlan();
        return;
    }
    if (tracking == Tracking::record)
        Analytics::trackImpression(TrackingEventName::balanceViewShown, CodeLocation::here("registerListeners()"),
            TrackingOutcome::shown, TrackingState::review, std::nullopt,
            TrackingViewName::reviewYourInformationScreen, TrackingViewName::balanceView);
    showSplitPlans(*option);
}

void SplitBalanceView::showNoSplitPlan()
{
    m_isVisible = true;
    setPlanStatus(SplitPlanStatus::hasNoSplitPlan);
    for (SplitBalanceRow* row : m_splitBalanceRows)
        updateRow(row, true, true);
}

void SplitBalanceView::showSplitPlans(const FundingOption& option)
{
    if (m_splitBalanceRows.empty())
        return;
    m_isVisible = true;
    setPlanStatus(SplitPlanStatus::hasSplitPlan);
    // A row none of the card's split plans uses cannot be switched with this card: it is shown
    // disabled, not left as an earlier card had it.
    for (SplitBalanceRow* row : m_splitBalanceRows)
        updateRow(row, true, true);
    for (const Plan& split : option.plans().splitPlans())
        enableRows(split);
    if (fireMatchingPlan())
        return;
    // No plan pays with every usable balance: the switches show the plan recorded for the card.
    showPlan(State::shared()->mutationState() ? State::shared()->mutationState()->selectedPlan() : nullptr);
    fireMatchingPlan();
}

void SplitBalanceView::enableRows(const Plan& splitPlan)
{
    for (SplitBalanceRow* row : m_splitBalanceRows)
        for (const PlanPtr& plan : row->rowPlans())
            if (plan && plan->id() == splitPlan.id())
                updateRow(row, true, false);
}

void SplitBalanceView::updateRow(SplitBalanceRow* row, bool selected, bool disabled)
{
    const auto& stored = row->balanceEntry();
    const std::optional<std::string> id = stored ? stored->fundingInstrumentId : std::nullopt;
    // A balance without an instrument id can never be recorded, so its switch is never offered.
    disabled = disabled || !id;
    row->configure(BalanceEntry{
        .plans = row->rowPlans(),
        .message = stored ? stored->message : std::nullopt,
        .fundingInstrumentId = id,
        .selected = selected,
        .disabled = disabled,
        .disableMessage = stored ? stored->disableMessage : std::nullopt,
    });
    if (!id || !m_viewModel)
        return;
    // Only a switch the buyer can use takes part in the plan; a disabled row's balance is not used.
    if (disabled)
        m_viewModel->selectedRowStorage().erase(*id);
    else
        m_viewModel->selectedRowStorage()[*id] = true;
}

bool SplitBalanceView::isEnabled(const SplitBalanceRow* row)
{
    return !row->usageSwitch()->isHidden();
}

PlanPtr SplitBalanceView::fireMatchingPlan()
{
    if (!m_viewModel)
        return nullptr;
    PlanPtr plan = m_viewModel->planForSelectedRows();
    if (plan)
        Events::fire(EventTypeData::selectedPlanChanged{plan});
    return plan;
}

void SplitBalanceView::showPlan(const PlanPtr& plan)
{
    if (!m_viewModel)
        return;
    for (SplitBalanceRow* row : m_splitBalanceRows) {
        const auto& stored = row->balanceEntry();
        if (!isEnabled(row) || !stored || !stored->fundingInstrumentId)
            continue;
        const bool on = plan && paysWith(*plan, *stored->fundingInstrumentId);
        row->setSwitchOn(on);
        m_viewModel->selectedRowStorage()[*stored->fundingInstrumentId] = on;
    }
}

void SplitBalanceView::balanceRowToggled(bool isOn, const std::optional<std::string>& fundingInstrumentId)
{
    if (!fundingInstrumentId || !m_viewModel)
        return;
    const auto row = std::find_if(m_splitBalanceRows.begin(), m_splitBalanceRows.end(), [&](const SplitBalanceRow* r) {
        return isEnabled(r) && r->balanceEntry() && r->balanceEntry()->fundingInstrumentId == fundingInstrumentId;
    });
    if (row == m_splitBalanceRows.end()) {
        // A row of an earlier payload, or one the selected card does not offer: nothing to record.
        debugLog(LogLevel::log, {"Split Balance: no row to toggle for ", *fundingInstrumentId});
        return;
    }
    auto& storage = m_viewModel->selectedRowStorage();
    storage[*fundingInstrumentId] = isOn;
    if (PlanPtr plan = m_viewModel->planForSelectedRows()) {
        debugLog(LogLevel::trace, {"Plan Selected: ", plan->id()});
        // Rows sharing the instrument show the one state it has.
        for (SplitBalanceRow* other : m_splitBalanceRows)
            if (isEnabled(other) && other->balanceEntry() && other->balanceEntry()->fundingInstrumentId == fundingInstrumentId)
                other->setSwitchOn(isOn);
        Events::fire(EventTypeData::selectedPlanChanged{plan});
        return;
    }
    // No plan of the card pays with this combination: the toggle is undone, so the switches keep
    // showing the plan that is recorded, and the row says why.
    storage[*fundingInstrumentId] = !isOn;
    (*row)->setSwitchOn(!isOn);
    (*row)->showAlert();
}

void SplitBalanceView::buildRows()
{
    if (!m_viewModel || m_viewModel->balances().empty())
        return;
    for (const BalanceEntry& entry : m_viewModel->balances()) {
        if (entry.fundingInstrumentId)
            m_viewModel->selectedRowStorage()[*entry.fundingInstrumentId] = true;
        auto* row = new SplitBalanceRow(m_splitBalanceStackView);
        row->setBalanceEntry(entry);
        row->setDelegate(this);
        row->configure(entry);
        row->setupImages();
        row->setRowPlans(entry.plans);
        row->setSwitchOn(entry.selected);
        m_splitBalanceRows.push_back(row);
        ui::addSubview(m_splitBalanceStackView, row);
    }
}

void SplitBalanceView::setUpViews()
{
    if (m_splitBalanceRows.empty() || !m_viewModel)
        return;
    const double g = Paysheet::config().gridSize;
    m_iconImage->setImage(image(ImageAsset::molVanBalanceIcon));
    ui::addSubview(this, m_iconImage);
    ui::addSubview(this, m_splitBalanceStackView);

    // Set once per set of rows: a rebuild replaces these, never adds to them.
    ui::Constraint::deactivate(m_layoutConstraints);
    const QSizeF icon = ui::frame(m_iconImage).size();
    m_layoutConstraints = {
        ui::anchor(m_iconImage, A::leading).equalTo(ui::anchor(this, A::leading)),
        ui::anchor(m_iconImage, A::width).equalTo(icon.width()),
        ui::anchor(m_iconImage, A::height).equalTo(icon.height()),
        ui::anchor(m_splitBalanceStackView, A::leading).equalTo(ui::anchor(m_iconImage, A::trailing), g),
        ui::anchor(m_splitBalanceStackView, A::trailing).equalTo(ui::anchor(this, A::trailing)),
        // The stack sits a grid unit inside the top and bottom; desiredHeight() already holds those two
        // units in its per-row margins, so the rows keep at least their own height.
        ui::anchor(m_splitBalanceStackView, A::top).equalTo(ui::anchor(this, A::top), g),
        ui::anchor(m_splitBalanceStackView, A::bottom).equalTo(ui::anchor(this, A::bottom), -g),
        // With several rows the icon goes beside the first, centred on it: the stack's rows share its
        // height equally.
        m_splitBalanceRows.size() < 2
            ? ui::anchor(m_iconImage, A::centerY).equalTo(ui::anchor(this, A::centerY))
            : ui::anchor(m_iconImage, A::top).equalTo(ui::anchor(this, A::top),
                  g + std::max(0.0, ((desiredHeight() - 2 * g) / double(m_splitBalanceRows.size()) - icon.height()) / 2)),
    };
    ui::Constraint::activate(m_layoutConstraints);

    // The rows fill the stack in equal shares, top to bottom.
    ui::Constraint::deactivate(m_stackConstraints);
    m_stackConstraints.clear();
    const double share = 1.0 / double(m_splitBalanceRows.size());
    QWidget* above = nullptr;
    for (SplitBalanceRow* row : m_splitBalanceRows) {
        m_stackConstraints.push_back(ui::anchor(row, A::left).equalTo(ui::anchor(m_splitBalanceStackView, A::left)));
        m_stackConstraints.push_back(ui::anchor(row, A::right).equalTo(ui::anchor(m_splitBalanceStackView, A::right)));
        m_stackConstraints.push_back(above ? ui::anchor(row, A::top).equalTo(ui::anchor(above, A::bottom))
                                           : ui::anchor(row, A::top).equalTo(ui::anchor(m_splitBalanceStackView, A::top)));
        m_stackConstraints.push_back(
            ui::anchor(row, A::height).equalTo(ui::anchor(m_splitBalanceStackView, A::height), share, 0.0));
        above = row;
    }
    ui::Constraint::activate(m_stackConstraints);
}

void SplitBalanceView::removeRows()
{
    ui::Constraint::deactivate(m_stackConstraints);
    m_stackConstraints.clear();
    for (SplitBalanceRow* row : m_splitBalanceRows) {
        // A row may be handling its own tap: it goes after this event, and tells nobody meanwhile.
        row->setDelegate(nullptr);
        ui::removeFromSuperview(row);
        row->deleteLater();
    }
    m_splitBalanceRows.clear();
}

void SplitBalanceView::updateData()
{
    if (!m_viewModel)
        return;
    removeRows();
    buildRows();
    setUpViews();
    ui::setNeedsLayout(this);
    applySelectedCard(Tracking::skip);
}

void SplitBalanceView::resetState()
{
    removeRows();
}

double SplitBalanceView::desiredHeight()
{
    // The rows' texts at the stack's width in the row, which the view may not have been given yet.
    const auto& config = Paysheet::config();
    const double stack = std::max(0.0, rowWidth() - config.tableCellIconSize.width() - config.gridSize);
    double height = 0;
    for (const SplitBalanceRow* row : m_splitBalanceRows)
        height += rowHeight(row, stack);
    return height;
}

void SplitBalanceView::willChangeHeight(HeightChange, bool, double, const AnimationAdder& animation, const CompletionAdder&)
{
    QPointer<SplitBalanceView> self(this);
    if (animation)
        animation([self] {
            if (self)
                ui::setAlpha(self, 0.0);
        });
}

void SplitBalanceView::didChangeHeight(HeightChange, bool, double, const AnimationAdder& animation, const CompletionAdder&)
{
    QPointer<SplitBalanceView> self(this);
    if (animation)
        animation([self] {
            if (self)
                ui::setAlpha(self, 1.0);
        });
}

} // namespace molvan
