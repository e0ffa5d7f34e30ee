// One balance row on its own: what an entry shows, and where a toggle goes.
#include "SheetHarness.h"

using namespace molvan;
using namespace molvan::test;

namespace {

struct Toggles final : SplitBalanceRowDelegate {
    void balanceRowToggled(bool isOn, const std::optional<std::string>& id) override { heard.emplace_back(isOn, id); }
    std::vector<std::pair<bool, std::optional<std::string>>> heard;
};

class SplitBalanceRowTest : public SplitBalanceSession {
protected:
    void SetUp() override
    {
        SplitBalanceSession::SetUp();
        window.resize(390, 200);
        window.show();
        row = new SplitBalanceRow(&window);
        ui::setFrame(row, {48, 40, 326, 47});
        ui::layoutIfNeeded(&window);
    }
    QWidget window;
    SplitBalanceRow* row = nullptr;
};

BalanceEntry entry(bool selected, bool disabled, std::optional<std::string> id = std::string("FI-BALANCE-USD"))
{
    return BalanceEntry{.plans = {}, .message = QStringLiteral("Use your $10.00 USD balance"), .fundingInstrumentId = std::move(id),
        .selected = selected, .disabled = disabled, .disableMessage = QStringLiteral("Your USD balance can't be used for this purchase.")};
}

} // namespace

// A new row: empty text, switch on, no alert. Then what each entry shows.
TEST_F(SplitBalanceRowTest, AnEntryShowsItsTextSwitchAndAlertButton)
{
    EXPECT_TRUE(row->balanceLabel()->text().isEmpty());
    EXPECT_TRUE(row->usageSwitch()->isOn());
    EXPECT_FALSE(row->isAlertShown());
    EXPECT_GE(SheetHarness::alertBoxX(row), ui::bounds(row).width());

    struct Look {
        bool selected, disabled;
        double alpha;
        bool switchHidden, alertButtonHidden;
    };
    for (const Look& look : std::vector<Look>{{true, false, 1.0, false, true}, {false, false, 1.0, false, true},
             {true, true, 0.5, true, false}, {false, true, 0.5, true, false}}) {
        SCOPED_TRACE(::testing::Message() << "selected " << look.selected << ", disabled " << look.disabled);
        row->configure(entry(look.selected, look.disabled));
        EXPECT_EQ(row->balanceLabel()->text(), "Use your $10.00 USD balance");
        EXPECT_DOUBLE_EQ(ui::alpha(row->balanceLabel()), look.alpha);
        EXPECT_EQ(row->usageSwitch()->isOn(), look.selected);
        EXPECT_EQ(row->usageSwitch()->isHidden(), look.switchHidden);
        EXPECT_EQ(row->alertButton()->isHidden(), look.alertButtonHidden);
        EXPECT_EQ(row->alertLabel()->text(), "Your USD balance can't be used for this purchase.");
        EXPECT_FALSE(row->balanceEntry()); // configure never stores the entry
    }
    // A shown alert stays while the entry is disabled, and slides away for an enabled one.
    row->showAlert();
    clock.advance(platform::seconds(1));
    row->configure(entry(true, true));
    EXPECT_TRUE(row->isAlertShown());
    row->configure(entry(true, false));
    EXPECT_FALSE(row->isAlertShown());
    clock.advance(platform::seconds(1));
    EXPECT_GE(SheetHarness::alertBoxX(row), ui::bounds(row).width());
}

// A tap on the switch reaches the delegate with the stored entry's instrument; without a delegate it
// goes nowhere; setSwitchOn from code reports nothing.
TEST_F(SplitBalanceRowTest, ATapReportsTheStoredEntrysInstrument)
{
    Toggles toggles;
    row->configure(entry(true, false));
    QTest::mouseClick(row->usageSwitch(), Qt::LeftButton);
    EXPECT_FALSE(row->usageSwitch()->isOn()); // no delegate: the switch moved, nobody heard

    row->setDelegate(&toggles);
    QTest::mouseClick(row->usageSwitch(), Qt::LeftButton);
    row->setBalanceEntry(entry(true, false, std::string("FI-STORED")));
    row->configure(entry(true, false, std::string("FI-SHOWN")));
    QTest::mouseClick(row->usageSwitch(), Qt::LeftButton);
    row->setSwitchOn(false);
    using Heard = std::vector<std::pair<bool, std::optional<std::string>>>;
    EXPECT_EQ(toggles.heard, (Heard{{true, std::nullopt}, {false, std::string("FI-STORED")}}));
}

// The row is as tall as its text at the width it gets beside the switch, or as the switch; a narrower
// row wraps the text onto more lines and grows.
TEST_F(SplitBalanceRowTest, TheRowIsAsTallAsItsTextOrItsSwitch)
{
    const double beside = 326 - row->usageSwitch()->sizeHint().width();
    const auto text = [&](double width) { return requiredHeight(row->balanceLabel(), QRectF(0, 0, width, 0)); };
    row->configure(entry(true, false));
    EXPECT_DOUBLE_EQ(row->desiredHeight(), std::max(31.0, text(beside)));
    BalanceEntry tall = entry(true, false);
    tall.message = QStringLiteral("Use your balance of ten dollars and no cents in United States dollars for this order today");
    row->configure(tall);
    EXPECT_GT(text(beside), 31);
    EXPECT_DOUBLE_EQ(row->desiredHeight(), text(beside));
    EXPECT_DOUBLE_EQ(row->heightAt(200), text(200 - row->usageSwitch()->sizeHint().width()));
    EXPECT_GT(row->heightAt(200), row->desiredHeight());
    BalanceEntry none = entry(true, false);
    none.message.reset();
    row->configure(none);
    EXPECT_TRUE(row->balanceLabel()->text().isEmpty());
    EXPECT_DOUBLE_EQ(row->desiredHeight(), 31);
}
