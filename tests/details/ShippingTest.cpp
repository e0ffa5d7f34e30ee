#include "DetailsSupport.h"

#include "lifecycle/GraphQLMutationState.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/View.h"
#include "ui/details/LabelMetrics.h"
#include "ui/details/ProfileImageBubble.h"
#include "ui/details/ShippingDetailsView.h"
#include "ui/details/ShippingView.h"
#include "ui/foundation/ImageAsset.h"

#include "support/AnalyticsRecorder.h"
#include "support/BusSpy.h"
#include "support/LogCapture.h"

#include <QTest>

#include <tuple>

using namespace molvan;
using namespace molvan::test;

namespace {

Json address(const std::string& id, std::optional<std::string> name, const std::string& line, bool selected)
{
    Json a = {{"addressId", id}, {"fullAddress", line}, {"isSelected", selected}, {"isPrimary", false}, {"isDefault", false}};
    if (name)
        a["name"] = {{"fullName", *name}};
    return a;
}

std::function<void(Json&)> addresses(std::vector<Json> list)
{
    return [list = std::move(list)](Json& answer) { session(answer)["shippingAddresses"] = list; };
}

class ShippingTest : public DetailsTest {};

TEST_F(ShippingTest, TheHomeRowShowsTheRecordedAddressAndFollowsTheBuyersChoice)
{
    auto row = ui::makeShared<ShippingView>();
    // Before any payload: the prompt and one blank, no address, the chevron.
    EXPECT_EQ(row->shipToAndFullNameLabel()->text(), "Ship to ");
    EXPECT_EQ(row->fullAddressLabel()->text(), "");
    EXPECT_FALSE(ui::isHidden(row->accessoryView()));

    firePayload("two-addresses");
    EXPECT_EQ(row->shipToAndFullNameLabel()->text(), "Ship to Ann Lee");
    EXPECT_EQ(row->fullAddressLabel()->text(), "1 Main Street, Apt 4, San Jose, CA 95131");

    struct Case {
        const char* name;
        std::vector<Json> list;
        std::string nameLine;
        std::string addressLine;
    };
    const Case cases[] = {
        {"two marked selected: the first, as the approval records it",
            {address("A", "Ann Lee", "1 Main St", true), address("B", "Bob Ray", "2 Side St", true)}, "Ship to Ann Lee", "1 Main St"},
        {"the recorded address has no full name: an empty name",
            {address("A", std::nullopt, "1 Main St", true), address("B", "Bob Ray", "2 Side St", false)}, "Ship to ", "1 Main St"},
        {"none selected: nothing recorded, nothing shown", {address("A", "Ann Lee", "1 Main St", false)}, "Ship to ", ""},
        {"markup and placeholders are shown as they came",
            {address("A", "<b>Ann</b> %1", "<i>1</i> Main %2", true)}, "Ship to <b>Ann</b> %1", "<i>1</i> Main %2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto result = firePayload("two-addresses", addresses(c.list));
        EXPECT_EQ(row->shipToAndFullNameLabel()->text().toStdString(), c.nameLine);
        EXPECT_EQ(row->fullAddressLabel()->text().toStdString(), c.addressLine);
        EXPECT_EQ(row->shipToAndFullNameLabel()->textFormat(), Qt::PlainText);
        EXPECT_EQ(row->fullAddressLabel()->textFormat(), Qt::PlainText);
    }

    // The buyer's choice elsewhere reaches the row (an address without a name included).
    auto result = payload("two-addresses");
    Events::fire(EventTypeData::shippingAddressChanged{
        std::shared_ptr<const ShippingAddress>(result, &result->data().checkoutSession().shippingAddresses()[1])});
    EXPECT_EQ(row->fullAddressLabel()->text(), "200 Market Street, San Francisco, CA 94105");
    Events::fire(EventTypeData::shippingAddressChanged{nullptr});
    EXPECT_EQ(row->fullAddressLabel()->text(), "200 Market Street, San Francisco, CA 94105");
}

TEST_F(ShippingTest, TheSessionFlagsHideTheRowOrLockIt)
{
    auto row = ui::makeShared<ShippingView>();
    struct Case {
        const char* name;
        std::optional<Json> flags; // absent: no flags record
        bool visible;
        bool selectable;
    };
    const Case cases[] = {
        {"no flags record: shown and tappable", std::nullopt, true, true},
        {"a flags record without the keys: shown, locked", Json::object(), true, false},
        {"hidden shipping", Json{{"hideShipping", true}, {"isChangeShippingAddressAllowed", true}}, false, true},
        {"changes allowed", Json{{"hideShipping", false}, {"isChangeShippingAddressAllowed", true}}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        firePayload("two-addresses", [&](Json& answer) {
            if (c.flags)
                session(answer)["flags"] = *c.flags;
            else
                session(answer).erase("flags");
        });
        EXPECT_EQ(row->isVisible(), c.visible);
        EXPECT_EQ(row->canSelectRow(), c.selectable);
        EXPECT_EQ(ui::isHidden(row->accessoryView()), !c.selectable);
    }
}

TEST_F(ShippingTest, ALongNameAndAddressWrapAtTheRowsOwnWidthAndTheHeightHoldsThem)
{
    auto row = ui::makeShared<ShippingView>();
    firePayload("long-name-address");
    // An inset row of the sheet: the screen less 16 on each side; the texts leave the icon, the accessory
    // and their gaps (56 points).
    const double textWidth = 390 - 32 - 56;
    EXPECT_DOUBLE_EQ(row->textWidth(), textWidth);
    const double name = LabelMetrics::fittedHeight(row->shipToAndFullNameLabel(), textWidth);
    const double line = LabelMetrics::fittedHeight(row->fullAddressLabel(), textWidth);
    EXPECT_GT(line, 2 * LabelMetrics::naturalSize(row->fullAddressLabel()).height()); // it wraps
    EXPECT_DOUBLE_EQ(row->desiredHeight(), 24 + name + line);

    // Laid out at the width the row is given, the frames are what the height was measured for.
    row->resize(390 - 32, int(row->desiredHeight()));
    row->show();
    EXPECT_DOUBLE_EQ(ui::frame(row->fullAddressLabel()).height(), line);
    EXPECT_LE(ui::frame(row->fullAddressLabel()).bottom() + 8 + 8, row->desiredHeight() + 0.001);
}

TEST_F(ShippingTest, ATapOnTheHomeRowShowsTheShippingIconAndOpensTheList)
{
    auto bubble = ui::makeShared<ProfileImageBubble>();
    auto row = ui::makeShared<ShippingView>();
    AnalyticsRecorder analytics;
    row->didSelectRow();
    EXPECT_EQ(currentPage(), "ShippingDetailsPage");
    EXPECT_EQ(bubble->image().size(), image(ImageAsset::shipping).size());
    const auto updated = analytics.named("shipping_address_updated");
    ASSERT_EQ(updated.size(), 1u);
    EXPECT_EQ(updated[0].location.file(), "ShippingView");
    EXPECT_EQ(updated[0].location.function(), "didSelectRow()");
}

TEST_F(ShippingTest, ThePageChangeFadesTheRowOnlyWhenTheHeightChanges)
{
    auto row = ui::makeShared<ShippingView>();
    std::vector<std::function<void()>> blocks;
    const ContentView::AnimationAdder collect = [&](std::function<void()> block) { blocks.push_back(std::move(block)); };
    row->willChangeHeight(HeightChange::noChange, true, 0.3, collect, {});
    EXPECT_TRUE(blocks.empty());
    row->willChangeHeight(HeightChange::growing, true, 0.3, collect, {});
    ASSERT_EQ(blocks.size(), 1u);
    blocks[0]();
    EXPECT_DOUBLE_EQ(ui::alpha(row.get()), 0.0);
    row->didChangeHeight(HeightChange::growing, true, 0.3, collect, {});
    blocks[1]();
    EXPECT_DOUBLE_EQ(ui::alpha(row.get()), 1.0);
}

// The list against its table: each payload updates the rows in place, and taps move the check mark and
// announce the address the approval will carry.
class ShippingListTest : public DetailsTest {
protected:
    void SetUp() override
    {
        DetailsTest::SetUp();
        selections = GraphQLMutationState::create();
    }
    void show(ShippingDetailsView& list)
    {
        list.resize(390, 600);
        list.show();
        list.reloadData();
    }
    // The rows whose check mark shows.
    static std::vector<int> checked(ShippingDetailsView& list)
    {
        std::vector<int> out;
        const auto& views = list.viewModel().shippingViews();
        for (std::size_t i = 0; i < views.size(); ++i)
            if (!ui::isHidden(views[i]->accessoryView()))
                out.push_back(int(i));
        return out;
    }
    std::shared_ptr<GraphQLMutationState> selections;
};

TEST_F(ShippingListTest, PayloadsUpdateTheTableRowByRow)
{
    using K = ui::RowUpdate::Kind;
    using Anim = ui::RowAnimation;
    ShippingDetailsView list;
    show(list);
    list.clearUpdateLog();
    const auto three = addresses({address("A", "Ann Lee", "1 Main St", true), address("B", "Ann Lee", "2 Side St", false),
        address("C", "Ann Lee", "3 Hill Rd", false)});
    firePayload("two-addresses", three);
    ASSERT_EQ(list.updateLog().size(), 1u);
    EXPECT_EQ(list.updateLog()[0], (std::vector<ui::RowUpdate>{{K::insert, {0, 1, 2}, Anim::right}}));
    EXPECT_EQ(list.numberOfRows(), 3);

    firePayload("two-addresses", addresses({address("B", "Ann Lee", "2 Side St", true), address("C", "Ann Lee", "3 Hill Rd", false)}));
    ASSERT_EQ(list.updateLog().size(), 2u);
    EXPECT_EQ(list.updateLog()[1], (std::vector<ui::RowUpdate>{{K::reload, {0, 1}, Anim::fade}, {K::remove, {2}, Anim::left}}));
    EXPECT_EQ(list.numberOfRows(), 2);
    EXPECT_EQ(list.viewModel().shippingViews()[0]->fullAddressLabel()->text(), "2 Side St");
    // The cells shown are the model's rows.
    EXPECT_EQ(list.cellForRow(0), list.viewModel().cellForRow(0));

    firePayload("two-addresses", addresses({}));
    EXPECT_EQ(list.updateLog()[2], (std::vector<ui::RowUpdate>{{K::remove, {0, 1}, Anim::left}}));
    EXPECT_EQ(list.numberOfRows(), 0);
    EXPECT_DOUBLE_EQ(list.desiredHeight(), 32);
    EXPECT_EQ(list.inconsistentBatches(), 0);
    EXPECT_EQ(list.reloadCount(), 0);
}

TEST_F(ShippingListTest, APayloadBeforeTheListExistsFillsItWholeWhenItIsMade)
{
    firePayload("two-addresses");
    ShippingDetailsView list;
    show(list);
    EXPECT_EQ(list.numberOfRows(), 2);
    EXPECT_EQ(list.inconsistentBatches(), 0);
    EXPECT_EQ(checked(list), std::vector<int>{0});
    // The rows: the name alone, no icon, the address; the height adds the rows to 32.
    const auto& first = *list.viewModel().shippingViews()[0];
    EXPECT_EQ(first.shipToAndFullNameLabel()->text(), "Ann Lee");
    EXPECT_TRUE(first.iconImage()->image().isNull());
    const double rows = list.viewModel().shippingViews()[0]->desiredHeight() + list.viewModel().shippingViews()[1]->desiredHeight();
    EXPECT_DOUBLE_EQ(list.desiredHeight(), 32 + rows);
    EXPECT_DOUBLE_EQ(list.rowHeight(5), 0);
}

// What a list shows, row by row: the name, the address, whether the check mark shows, the height.
std::vector<std::tuple<QString, QString, bool, double>> shownRows(ShippingDetailsView& list)
{
    std::vector<std::tuple<QString, QString, bool, double>> out;
    for (int i = 0; i < list.numberOfRows(); ++i) {
        QWidget* cell = list.cellForRow(i);
        auto* row = cell ? cell->findChild<ShippingView*>() : nullptr;
        if (!row) {
            out.emplace_back("(no row)", "", false, 0.0);
            continue;
        }
        out.emplace_back(row->shipToAndFullNameLabel()->text(), row->fullAddressLabel()->text(),
            !ui::isHidden(row->accessoryView()), list.rowHeight(i));
    }
    return out;
}

TEST_F(ShippingListTest, OffScreenThePayloadsRowsWaitAndAreMadeWholeWhenTheListIsShown)
{
    using K = ui::RowUpdate::Kind;
    using Anim = ui::RowAnimation;
    const auto three = addresses({address("A", "Ann Lee", "1 Main St", false), address("B", "Bob Ray", "2 Side St", true),
        address("C", "Cy Dunn", "3 Hill Rd", false)});
    const auto one = addresses({address("D", "Di Fox", "4 Low Ln", true)});
    // The reference: a list on screen all along gets the same payloads (the bus follows one list at a time).
    std::vector<std::tuple<QString, QString, bool, double>> eagerThree, eagerOne;
    double eagerHeight = 0;
    {
        ShippingDetailsView eager;
        show(eager);
        firePayload("two-addresses", three);
        eagerThree = shownRows(eager);
        eagerHeight = eager.desiredHeight();
        firePayload("two-addresses", one);
        eagerOne = shownRows(eager);
    }
    ASSERT_EQ(eagerThree.size(), 3u);

    auto home = ui::makeShared<ShippingView>();
    ShippingDetailsView lazy;
    lazy.clearUpdateLog();
    firePayload("two-addresses");
    firePayload("two-addresses", three);
    // Off screen: nothing made, the table untouched; what start-up needs is there all the same.
    EXPECT_TRUE(lazy.viewModel().rowsPending());
    EXPECT_EQ(lazy.numberOfRows(), 0);
    EXPECT_TRUE(lazy.updateLog().empty());
    EXPECT_EQ(lazy.reloadCount(), 0);
    EXPECT_EQ(home->shipToAndFullNameLabel()->text(), "Ship to Bob Ray");
    ASSERT_TRUE(selections->selectedAddress());
    EXPECT_EQ(selections->selectedAddress()->addressID(), "B");

    // Shown: the last payload's rows, made once and reloaded whole, as the list on screen all along has them.
    lazy.resize(390, 600);
    lazy.show();
    EXPECT_FALSE(lazy.viewModel().rowsPending());
    EXPECT_TRUE(lazy.updateLog().empty());
    EXPECT_EQ(lazy.reloadCount(), 1);
    EXPECT_EQ(shownRows(lazy), eagerThree);
    EXPECT_EQ(checked(lazy), std::vector<int>{1});
    EXPECT_EQ(lazy.cellForRow(2), lazy.viewModel().cellForRow(2));
    EXPECT_DOUBLE_EQ(lazy.desiredHeight(), eagerHeight);

    // A payload while shown updates the table row by row, as before.
    firePayload("two-addresses", one);
    EXPECT_FALSE(lazy.viewModel().rowsPending());
    ASSERT_EQ(lazy.updateLog().size(), 1u);
    EXPECT_EQ(lazy.updateLog()[0], (std::vector<ui::RowUpdate>{{K::reload, {0}, Anim::fade}, {K::remove, {1, 2}, Anim::left}}));
    EXPECT_EQ(shownRows(lazy), eagerOne);
    EXPECT_EQ(lazy.inconsistentBatches(), 0);

    // Hidden again, the table keeps its rows and follows each payload as before.
    lazy.hide();
    firePayload("two-addresses", three);
    EXPECT_FALSE(lazy.viewModel().rowsPending());
    EXPECT_EQ(lazy.updateLog().size(), 2u);
    EXPECT_EQ(shownRows(lazy), eagerThree);
}

TEST_F(ShippingListTest, AnOffScreenListMakesItsWaitingRowsWhenMeasuredOrAskedForThem)
{
    struct Case {
        const char* name;
        std::function<void(ShippingDetailsView&)> ask;
    };
    const Case cases[] = {
        {"measured", [](ShippingDetailsView& list) { (void)list.desiredHeight(); }},
        {"its model's rows", [](ShippingDetailsView& list) { (void)list.viewModel().shippingViews(); }},
        {"its model's views", [](ShippingDetailsView& list) { (void)list.viewModel().views(); }},
        {"a cell", [](ShippingDetailsView& list) { (void)list.viewModel().cellForRow(1); }},
        {"reloaded", [](ShippingDetailsView& list) { list.reloadData(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShippingDetailsView list;
        firePayload("two-addresses");
        ASSERT_TRUE(list.viewModel().rowsPending());
        c.ask(list);
        EXPECT_FALSE(list.viewModel().rowsPending());
        // The table holds the model's cells: none it shows is one the model let go of.
        ASSERT_EQ(list.numberOfRows(), 2);
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(list.cellForRow(i), list.viewModel().cellForRow(i));
        EXPECT_EQ(checked(list), std::vector<int>{0});
        EXPECT_EQ(list.inconsistentBatches(), 0);
    }
}

TEST_F(ShippingListTest, TapsMoveTheCheckMarkAndTheChosenAddressIsRecorded)
{
    auto bubble = ui::makeShared<ProfileImageBubble>();
    firePayload("two-addresses", [](Json& answer) {
        answer["data"]["user"]["profileImage"] = nullptr; // initials to put back
        session(answer)["shippingAddresses"][1]["isSelected"] = true; // two marked: the first is recorded
    });
    const qint64 initials = ProfileImageBubble::userImage()->cacheKey();
    ShippingDetailsView list;
    show(list);
    EXPECT_EQ(checked(list), std::vector<int>{0});
    ASSERT_TRUE(selections->selectedAddress());
    EXPECT_EQ(selections->selectedAddress()->addressID(), "ADDR-HOME");

    AnalyticsRecorder analytics;
    BusSpy spy({EventType::shippingAddressChanged});
    ProfileImageBubble::setNewImage(image(ImageAsset::shipping), true);
    Paysheet::presentPage("ShippingDetailsPage");
    QTest::mouseClick(list.cellForRow(1), Qt::LeftButton, {}, QPoint(100, 10));
    EXPECT_EQ(checked(list), std::vector<int>{1});
    ASSERT_EQ(spy.count(EventType::shippingAddressChanged), 1u);
    EXPECT_EQ(selections->selectedAddress()->addressID(), "ADDR-WORK");
    EXPECT_EQ(currentPage(), "HomePage");
    EXPECT_EQ(bubble->image().cacheKey(), initials);
    EXPECT_EQ(analytics.named("shipping_address_tapped").size(), 1u);
    EXPECT_EQ(list.highlightedRow(), -1);

    QTest::mouseClick(list.cellForRow(0), Qt::LeftButton, {}, QPoint(100, 10));
    EXPECT_EQ(checked(list), std::vector<int>{0});
    EXPECT_EQ(selections->selectedAddress()->addressID(), "ADDR-HOME");
}

TEST_F(ShippingListTest, ARowNumberOutsideTheListIsLoggedAndIgnored)
{
    firePayload("two-addresses");
    ShippingDetailsView list;
    show(list);
    LogCapture logs;
    BusSpy spy({EventType::shippingAddressChanged});
    Paysheet::presentPage("ShippingDetailsPage");
    for (int row : {-1, 2, 99}) {
        list.viewModel().addressSelected(row);
        list.tapRow(row);
    }
    EXPECT_TRUE(spy.empty());
    EXPECT_EQ(logs.count("ShippingDetailsVM: no address at row"), 3u);
    EXPECT_EQ(checked(list), std::vector<int>{0});
    EXPECT_EQ(currentPage(), "ShippingDetailsPage");
    EXPECT_EQ(selections->selectedAddress()->addressID(), "ADDR-HOME");
}

TEST_F(ShippingListTest, AnAddressWithoutANameStillNamesItsRowAndIsAnnounced)
{
    firePayload("two-addresses", addresses({address("A", "Ann Lee", "1 Main St", true), address("B", std::nullopt, "2 Side St", false)}));
    ShippingDetailsView list;
    show(list);
    const auto& row = *list.viewModel().shippingViews()[1];
    EXPECT_EQ(row.shipToAndFullNameLabel()->text(), "");
    EXPECT_EQ(row.fullAddressLabel()->text(), "2 Side St");
    QTest::mouseClick(list.cellForRow(1), Qt::LeftButton, {}, QPoint(100, 10));
    EXPECT_EQ(selections->selectedAddress()->addressID(), "B");
}

} // namespace
