// The pay-with-balance region: 0 or 300 points tall, switched by payBalanceTapped.
#include "SplitFixture.h"

#include "platform/ui/Layout.h"
#include "platform/ui/View.h"
#include "ui/funding/PayBalanceView.h"

#include "support/BusSpy.h"

using namespace molvan;
using namespace molvan::test;

namespace {
class PayBalanceViewTest : public SplitBalanceSession {};
}

TEST_F(PayBalanceViewTest, EachTapSwitchesTheHeightAndReportsIt)
{
    BusSpy loaded({EventType::payBalanceViewLoaded});
    auto region = PayBalanceView::create();
    QWidget host;
    host.resize(390, 844);
    ui::addSubview(&host, region.get());
    ui::setFrame(region.get(), {0, 0, 390, 300});
    EXPECT_DOUBLE_EQ(region->desiredHeight(), 0);
    EXPECT_FALSE(region->isVisible());
    EXPECT_TRUE(loaded.events().empty());

    const std::vector<std::pair<double, bool>> afterEachTap {{300, true}, {0, false}, {300, true}};
    for (std::size_t i = 0; i < afterEachTap.size(); ++i) {
        Events::fire(EventTypeData::payBalanceTapped{});
        // The height reaches the layout when the sheet next asks.
        EXPECT_DOUBLE_EQ(region->desiredHeight(), afterEachTap[i].first);
        EXPECT_EQ(region->isVisible(), afterEachTap[i].second);
        ui::layoutIfNeeded(&host);
        EXPECT_DOUBLE_EQ(ui::frame(region->containerView()).height(), afterEachTap[i].first);
        EXPECT_DOUBLE_EQ(ui::frame(region->containerView()).width(), 390);
        EXPECT_EQ(loaded.events().size(), i + 1);
    }
    ui::removeFromSuperview(region.get());
}

// A tap stored before the region exists is replayed to it; of two regions only the newer one switches.
TEST_F(PayBalanceViewTest, AStoredTapIsReplayedAndTheNewestRegionListens)
{
    Events::fire(EventTypeData::payBalanceTapped{});
    auto first = PayBalanceView::create();
    EXPECT_DOUBLE_EQ(first->desiredHeight(), 300);
    auto second = PayBalanceView::create();
    EXPECT_NE(first->id(), second->id());
    EXPECT_DOUBLE_EQ(second->desiredHeight(), 300);
    Events::fire(EventTypeData::payBalanceTapped{});
    EXPECT_DOUBLE_EQ(first->desiredHeight(), 300);
    EXPECT_DOUBLE_EQ(second->desiredHeight(), 0);
    second.reset(); // a region gone hears nothing
    Events::fire(EventTypeData::payBalanceTapped{});
    EXPECT_DOUBLE_EQ(first->desiredHeight(), 300);
}
