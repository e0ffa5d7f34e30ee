// The split-balance view on a window: rows from the payload, card selections, real taps on the
// switches and the alert buttons, and the plan recorded for the approval after each of them.
#include "SheetHarness.h"

#include "support/BusSpy.h"
#include "support/Screenshots.h"
#include "support/AnalyticsRecorder.h"

#include <QCoreApplication>
#include <QPointer>

using namespace molvan;
using namespace molvan::test;

namespace {

class SplitBalanceViewTest : public SplitBalanceSession {
protected:
    void SetUp() override
    {
        SplitBalanceSession::SetUp();
        tracking = std::make_unique<AnalyticsRecorder>();
    }
    void TearDown() override
    {
        tracking.reset();
        SplitBalanceSession::TearDown();
    }
    std::unique_ptr<AnalyticsRecorder> tracking;
};

// One step of a buyer's session on the rows: tap the switch of a row (or, with -1, select the card),
// then what the switches show and which plan is recorded.
struct Step {
    int tapRow;
    std::vector<bool> switches;
    std::string recorded;
    bool alertShownOnTappedRow = false;
};

struct CardCase {
    const char* name;
    const char* card;
    std::vector<bool> enabled;
    std::vector<Step> steps;
};

} // namespace

// The payload's balance rows on screen, and each switch on and off by taps, with two currencies: a card
// that takes either balance, one that takes only both together (a lone one is undone, with the alert),
// and one that takes only the USD balance (the EUR row is disabled for it).
TEST_F(SplitBalanceViewTest, TapsOnTheSwitchesRecordThePlanTheyShow)
{
    const std::vector<CardCase> cases {
        {"either balance", "FI-VISA-1111", {true, true},
         {{-1, {true, true}, "PLAN-VISA-BOTH"},
          {0, {false, true}, "PLAN-VISA-EUR"},
          {1, {false, false}, "PLAN-VISA"},
          {0, {true, false}, "PLAN-VISA-USD"},
          {1, {true, true}, "PLAN-VISA-BOTH"}}},
        {"both balances or none", "FI-MC-5555", {true, true},
         {{-1, {true, true}, "PLAN-MC-BOTH"},
          {0, {true, true}, "PLAN-MC-BOTH", true},
          {1, {true, true}, "PLAN-MC-BOTH", true}}},
        {"the USD balance only", "FI-DISC-6011", {true, false},
         {{-1, {true, true}, "PLAN-DISC-USD"},
          {0, {false, true}, "PLAN-DISC"},
          {0, {true, true}, "PLAN-DISC-USD"}}},
    };
    auto payload = firePayload(sandboxFixture("split-two-balances"));
    SheetHarness sheet;
    SplitBalanceView& view = sheet.make();
    ASSERT_EQ(view.rows().size(), 2u);
    EXPECT_EQ(sheet.row(0)->balanceLabel()->text(), "Use your $10.00 USD balance");
    EXPECT_EQ(sheet.row(1)->balanceLabel()->text(), QStringLiteral("Use your €8.00 EUR balance"));
    for (SplitBalanceRow* row : view.rows()) {
        EXPECT_TRUE(row->QWidget::isVisible());
        EXPECT_EQ(row->balanceLabel()->textFormat(), Qt::PlainText);
    }

    for (const CardCase& c : cases) {
        SCOPED_TRACE(c.name);
        BusSpy plans({EventType::selectedPlanChanged});
        selectCard(optionOf(payload, c.card));
        EXPECT_EQ(sheet.enabled(), c.enabled);
        EXPECT_EQ(view.planStatus(), SplitPlanStatus::hasSplitPlan);
        for (const Step& step : c.steps) {
            SCOPED_TRACE(step.recorded);
            if (step.tapRow >= 0) {
                sheet.tap(sheet.row(std::size_t(step.tapRow))->usageSwitch());
                EXPECT_EQ(sheet.row(std::size_t(step.tapRow))->isAlertShown(), step.alertShownOnTappedRow);
            }
            EXPECT_EQ(sheet.switches(), step.switches);
            EXPECT_EQ(recordedPlanId(), step.recorded);
            sheet.expectSwitchesShowTheRecordedPlan();
            clock.advance(platform::seconds(1));
            if (step.alertShownOnTappedRow)
                sheet.tap(sheet.row(std::size_t(step.tapRow))->closeButton());
            clock.advance(platform::seconds(1));
        }
        // A toggle that was undone fired nothing: one plan event per accepted change.
        std::size_t accepted = 0;
        for (const Step& step : c.steps)
            accepted += step.alertShownOnTappedRow ? 0 : 1;
        EXPECT_EQ(plans.events().size(), accepted);
    }
    EXPECT_EQ(tracking->named("balance_view_shown").size(), cases.size());
}

// One row: icon centred; two rows: icon beside the first; rows share the stack equally and the view asks for
// each row's height plus two grid units.
TEST_F(SplitBalanceViewTest, RowsAndIconAreLaidOutInTheHeightTheViewAsksFor)
{
    for (const char* fixture : {"split-balance", "split-two-balances"}) {
        SCOPED_TRACE(fixture);
        Events::resetForConfiguration();
        State::shared()->reset();
        firePayload(sandboxFixture(fixture));
        SheetHarness sheet;
        SplitBalanceView& view = sheet.make();
        const double rows = double(view.rows().size());
        double asked = 0;
        for (SplitBalanceRow* row : view.rows())
            asked += std::max(requiredHeight(row->balanceLabel()), 31.0) + 16;
        EXPECT_DOUBLE_EQ(view.desiredHeight(), asked);
        const QRectF icon = ui::frame(view.findChild<QWidget*>("balanceIcon"));
        EXPECT_EQ(icon.size(), QSizeF(24, 24));
        EXPECT_DOUBLE_EQ(icon.x(), 0);
        if (rows < 2)
            EXPECT_DOUBLE_EQ(icon.center().y(), ui::bounds(&view).center().y());
        else
            EXPECT_DOUBLE_EQ(icon.center().y(), ui::frame(view.rows().front()).center().y() + 8);
        const QRectF stack = ui::frame(view.findChild<QWidget*>("splitBalanceStackView"));
        EXPECT_DOUBLE_EQ(stack.x(), 32);
        EXPECT_DOUBLE_EQ(stack.right(), ui::bounds(&view).right());
        for (SplitBalanceRow* row : view.rows()) {
            EXPECT_DOUBLE_EQ(ui::frame(row).height(), stack.height() / rows);
            EXPECT_GE(ui::frame(row).height(), 31);
            // The switch at the row's right, the text beside it.
            EXPECT_DOUBLE_EQ(ui::frame(row->usageSwitch()).right(), ui::bounds(row).right());
            EXPECT_DOUBLE_EQ(ui::frame(row->balanceLabel()).right(), ui::frame(row->usageSwitch()).left());
            EXPECT_GE(SheetHarness::alertBoxX(row), ui::bounds(row).right()); // the alert waits off the row
        }
    }
}

// A card without split plans shows every row disabled (switch hidden, text dimmed, alert button) and
// records its own first plan with no plan event; the alert box slides in and out in half a second each.
TEST_F(SplitBalanceViewTest, ACardWithoutSplitPlansDisablesEveryRowAndItsAlertSlidesInAndOut)
{
    auto payload = firePayload(sandboxFixture("split-balance"));
    SheetHarness sheet;
    SplitBalanceView& view = sheet.make();
    selectCard(optionOf(payload, "FI-VISA-1111"));
    sheet.tap(sheet.row(0)->usageSwitch());
    EXPECT_EQ(recordedPlanId(), "PLAN-VISA");

    BusSpy plans({EventType::selectedPlanChanged});
    selectCard(optionOf(payload, "FI-BALANCE"), 1);
    EXPECT_TRUE(plans.events().empty());
    EXPECT_EQ(view.planStatus(), SplitPlanStatus::hasNoSplitPlan);
    EXPECT_EQ(view.previousPlanStatus(), SplitPlanStatus::hasSplitPlan);
    EXPECT_EQ(recordedPlanId(), "PLAN-BALANCE");
    SplitBalanceRow* row = sheet.row(0);
    EXPECT_TRUE(row->usageSwitch()->isHidden());
    EXPECT_TRUE(row->usageSwitch()->isOn());
    EXPECT_DOUBLE_EQ(ui::alpha(row->balanceLabel()), 0.5);
    EXPECT_TRUE(row->alertButton()->QWidget::isVisible());
    EXPECT_FALSE(row->isAlertShown());
    EXPECT_EQ(row->alertLabel()->text(), "Your USD balance can't be used for this purchase.");

    const double width = ui::bounds(row).width();
    EXPECT_DOUBLE_EQ(SheetHarness::alertBoxX(row), width + SplitBalanceRow::hiddenOffset);
    sheet.tap(row->alertButton());
    EXPECT_TRUE(row->isAlertShown());
    clock.advance(platform::seconds(0.25));
    const double halfway = SheetHarness::alertBoxX(row);
    EXPECT_GT(halfway, 0);
    EXPECT_LT(halfway, width);
    clock.advance(platform::seconds(0.3));
    EXPECT_DOUBLE_EQ(SheetHarness::alertBoxX(row), SplitBalanceRow::leftOpenSpace);
    EXPECT_DOUBLE_EQ(ui::frame(row->alertBox()).width(), width);
    // The box covers the row: its close button is what a tap there reaches, and its icon is in sight.
    sheet.tap(row->closeButton());
    EXPECT_FALSE(row->isAlertShown());
    clock.advance(platform::seconds(0.25));
    EXPECT_GT(SheetHarness::alertBoxX(row), 0);
    EXPECT_LT(SheetHarness::alertBoxX(row), width + SplitBalanceRow::hiddenOffset);
    clock.advance(platform::seconds(0.3));
    EXPECT_DOUBLE_EQ(SheetHarness::alertBoxX(row), width + SplitBalanceRow::hiddenOffset);

    // Back to a card with split plans: the row is usable again and its box stays away.
    selectCard(optionOf(payload, "FI-VISA-1111"));
    EXPECT_FALSE(row->usageSwitch()->isHidden());
    EXPECT_DOUBLE_EQ(ui::alpha(row->balanceLabel()), 1.0);
    EXPECT_TRUE(row->alertButton()->isHidden());
    EXPECT_EQ(recordedPlanId(), "PLAN-SPLIT");
    sheet.expectSwitchesShowTheRecordedPlan();

    // The add-card entry hides the view.
    selectCard(nullptr, 2);
    EXPECT_FALSE(view.isVisible());
    EXPECT_EQ(view.planStatus(), SplitPlanStatus::noPlan);
}

// Every payload fired again (a currency-conversion answer, or the fetch after a log-out) shows one set
// of rows, with the selected card applied to them and the switches showing the recorded plan.
TEST_F(SplitBalanceViewTest, ASecondPayloadShowsOneSetOfRows)
{
    const Json answer = sandboxFixture("split-two-balances");
    auto payload = firePayload(answer);
    SheetHarness sheet;
    SplitBalanceView& view = sheet.make();
    selectCard(optionOf(payload, "FI-DISC-6011"));
    sheet.tap(sheet.row(0)->usageSwitch());
    EXPECT_EQ(recordedPlanId(), "PLAN-DISC");

    for (const char* road : {"conversion answer", "log-out"}) {
        SCOPED_TRACE(road);
        if (std::string(road) == "log-out")
            State::shared()->resetForLogout();
        // The payload reaches the view before the carousel selects its first card again.
        auto again = firePayload(answer);
        sheet.relayout();
        ASSERT_EQ(view.rows().size(), 2u);
        pumpEvents();
        EXPECT_EQ(view.findChild<QWidget*>("splitBalanceStackView")->findChildren<SplitBalanceRow*>().size(), 2u);
        EXPECT_EQ(sheet.enabled(), (std::vector<bool>{true, false}));
        sheet.expectSwitchesShowTheRecordedPlan();
        selectCard(optionOf(again, "FI-VISA-1111"));
        EXPECT_EQ(sheet.switches(), (std::vector<bool>{true, true}));
        EXPECT_EQ(recordedPlanId(), "PLAN-VISA-BOTH");
        sheet.tap(sheet.row(1)->usageSwitch());
        EXPECT_EQ(recordedPlanId(), "PLAN-VISA-USD");
        sheet.expectSwitchesShowTheRecordedPlan();
        selectCard(optionOf(again, "FI-DISC-6011"));
    }
    // At the end of the checkout the rows go.
    Events::fire(EventTypeData::sdkShutdown{});
    EXPECT_TRUE(view.rows().empty());
    EXPECT_DOUBLE_EQ(view.desiredHeight(), 0);
}

// Bad input: plans naming instruments the buyer has no row or card for, balances without a currency or
// an amount, toggles for rows that are gone. The rows stay one consistent set, nothing crashes, and
// the switches always show the recorded plan.
TEST_F(SplitBalanceViewTest, BadInputKeepsTheRowsConsistentAndTheSwitchesOnTheRecordedPlan)
{
    struct BadCase {
        const char* name;
        std::function<void(Json&)> edit;
        std::size_t rows;
        std::vector<bool> switchesAtSelection;
        std::string recordedAtSelection;
        std::vector<Step> steps;
    };
    const auto visa = [](Json& a) -> Json& { return fundingOptions(a)[0]; };
    const std::vector<BadCase> cases {
        {"the all-balances plan also names an unknown instrument",
         [&](Json& a) {
             planOf(visa(a), "PLAN-VISA-BOTH")["fundingSources"].push_back(
                 {{"fundingInstrument", {{"id", "FI-GHOST"}, {"name", "GHOST"}}}, {"fundingMethodType", "INSTANT"}});
         },
         2, {false, false}, "PLAN-VISA",
         {{1, {false, true}, "PLAN-VISA-EUR"}, {0, {false, true}, "PLAN-VISA-EUR", true}}},
        {"every split plan names an unknown instrument",
         [&](Json& a) {
             for (const char* id : {"PLAN-VISA-USD", "PLAN-VISA-EUR", "PLAN-VISA-BOTH"})
                 planOf(visa(a), id)["fundingSources"].push_back(
                     {{"fundingInstrument", {{"id", "FI-GHOST"}, {"name", "GHOST"}}}, {"fundingMethodType", "INSTANT"}});
         },
         2, {false, false}, "PLAN-VISA",
         {{0, {false, false}, "PLAN-VISA", true}, {1, {false, false}, "PLAN-VISA", true}}},
        {"the EUR balance has no currency", [&](Json& a) {
             for (Json& option : fundingOptions(a))
                 for (Json& plan : option["allPlans"])
                     for (Json& source : plan["fundingSources"])
                         if (source["fundingInstrument"].value("id", "") == "FI-BALANCE-EUR")
                             source["amount"].erase("currencyCode");
         },
         1, {true}, "PLAN-VISA-USD", {{0, {false}, "PLAN-VISA"}, {0, {true}, "PLAN-VISA-USD"}}},
        {"the EUR balance has no amount", [&](Json& a) {
             for (Json& option : fundingOptions(a))
                 for (Json& plan : option["allPlans"])
                     for (Json& source : plan["fundingSources"])
                         if (source["fundingInstrument"].value("id", "") == "FI-BALANCE-EUR")
                             source.erase("amount");
         },
         1, {true}, "PLAN-VISA-USD", {{0, {false}, "PLAN-VISA"}}},
        {"the USD balance has no instrument id", [&](Json& a) {
             for (Json& option : fundingOptions(a))
                 for (Json& plan : option["allPlans"])
                     for (Json& source : plan["fundingSources"])
                         if (source["fundingInstrument"].value("id", "") == "FI-BALANCE-USD")
                             source["fundingInstrument"].erase("id");
         },
         2, {true, true}, "PLAN-VISA-EUR", {{1, {true, false}, "PLAN-VISA"}}},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.name);
        Events::resetForConfiguration();
        State::shared()->reset();
        Json answer = sandboxFixture("split-two-balances");
        c.edit(answer);
        auto payload = firePayload(answer);
        SheetHarness sheet;
        SplitBalanceView& view = sheet.make();
        ASSERT_EQ(view.rows().size(), c.rows);
        selectCard(optionOf(payload, "FI-VISA-1111"));
        EXPECT_EQ(sheet.switches(), c.switchesAtSelection);
        EXPECT_EQ(recordedPlanId(), c.recordedAtSelection);
        sheet.expectSwitchesShowTheRecordedPlan();
        for (const Step& step : c.steps) {
            SCOPED_TRACE(step.recorded);
            SplitBalanceRow* row = sheet.row(std::size_t(step.tapRow));
            sheet.tap(row->usageSwitch());
            EXPECT_EQ(row->isAlertShown(), step.alertShownOnTappedRow);
            EXPECT_EQ(sheet.switches(), step.switches);
            EXPECT_EQ(recordedPlanId(), step.recorded);
            sheet.expectSwitchesShowTheRecordedPlan();
            clock.advance(platform::seconds(1));
            if (row->isAlertShown())
                sheet.tap(row->closeButton());
            clock.advance(platform::seconds(1));
        }
    }
}

TEST_F(SplitBalanceViewTest, TogglesForRowsThatAreGoneChangeNothing)
{
    const Json answer = sandboxFixture("split-two-balances");
    auto payload = firePayload(answer);
    SheetHarness sheet;
    SplitBalanceView& view = sheet.make();
    selectCard(optionOf(payload, "FI-VISA-1111"));
    QPointer<SplitBalanceRow> old = sheet.row(0);

    // Rebuilt by a later payload whose Visa card no longer offers the EUR balance alone.
    Json next = answer;
    planOf(fundingOptions(next)[0], "PLAN-VISA-EUR")["id"] = "PLAN-VISA-EUR-OLD";
    auto again = firePayload(next);
    selectCard(optionOf(again, "FI-VISA-1111"));
    ASSERT_EQ(view.rows().size(), 2u);
    EXPECT_NE(view.rows().front(), old.data());
    BusSpy plans({EventType::selectedPlanChanged});
    // The old row, still alive until the event loop lets it go, reaches no one.
    if (old) {
        old->usageSwitch()->click();
        EXPECT_TRUE(plans.events().empty());
    }
    // Toggles naming an instrument no row shows, or none, are ignored.
    view.balanceRowToggled(false, std::string("FI-BALANCE-GBP"));
    view.balanceRowToggled(false, std::nullopt);
    view.balanceRowToggled(false, std::string("FI-VISA-1111")); // the card itself is no row
    EXPECT_TRUE(plans.events().empty());
    EXPECT_EQ(recordedPlanId(), "PLAN-VISA-BOTH");
    sheet.expectSwitchesShowTheRecordedPlan();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(old.isNull());
    // The toggle of a disabled row (the Discover card takes no EUR balance) is ignored as well.
    selectCard(optionOf(again, "FI-DISC-6011"));
    view.balanceRowToggled(false, std::string("FI-BALANCE-EUR"));
    EXPECT_EQ(recordedPlanId(), "PLAN-DISC-USD");
    sheet.expectSwitchesShowTheRecordedPlan();
}

// The rows as a buyer sees them, light and dark: one switch off; and the alert box over a row.
TEST_F(SplitBalanceViewTest, ScreenshotsOfTheRowsInLightAndDark)
{
    for (auto style : {InterfaceStyle::light, InterfaceStyle::dark}) {
        const QString suffix = style == InterfaceStyle::light ? "-light" : "-dark";
        Appearance::set(style);
        Events::resetForConfiguration();
        State::shared()->reset();
        auto payload = firePayload(sandboxFixture("split-two-balances"));
        SheetHarness sheet;
        SplitBalanceView& view = sheet.make();
        selectCard(optionOf(payload, "FI-VISA-1111"));
        sheet.tap(sheet.row(1)->usageSwitch());
        clock.advance(platform::seconds(1));
        sheet.window.resize(390, 300);
        QImage shot = saveScreenshot(&sheet.window, "split-balance-one-off" + suffix);
        EXPECT_FALSE(shot.isNull());

        selectCard(optionOf(payload, "FI-MC-5555"));
        sheet.tap(sheet.row(0)->usageSwitch()); // both or none: undone, the alert shows
        clock.advance(platform::seconds(1));
        ASSERT_TRUE(sheet.row(0)->isAlertShown());
        saveScreenshot(&sheet.window, "split-balance-alert" + suffix);

        selectCard(optionOf(payload, "FI-DISC-6011"));
        clock.advance(platform::seconds(1));
        sheet.tap(sheet.row(1)->alertButton());
        clock.advance(platform::seconds(1));
        saveScreenshot(&sheet.window, "split-balance-disabled-alert" + suffix);
        (void)view;
    }
}
