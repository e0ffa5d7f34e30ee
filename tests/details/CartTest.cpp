#include "DetailsSupport.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/View.h"
#include "ui/details/AmountView.h"
#include "ui/details/CartDetailsView.h"
#include "ui/details/LabelMetrics.h"
#include "ui/details/LineItemsView.h"
#include "ui/details/TotalTaxesAndFeesView.h"

#include "support/LogCapture.h"

#include <QTest>

using namespace molvan;
using namespace molvan::test;

namespace {

Json amount(const std::string& text)
{
    return {{"currencyCode", "USD"}, {"currencyFormat", text}, {"currencyFormatSymbolISOCurrency", text + " USD"}};
}

class CartTest : public DetailsTest {
protected:
    // Re-lays the home page: what the sheet does when the toggle asks for it.
    void SetUp() override
    {
        DetailsTest::SetUp();
        Paysheet::presentPage("HomePage");
        Paysheet::shared().addSubscriber("relayouts", [this](const PaysheetPagePtr&, const PaysheetPagePtr&) { ++relayouts; });
    }
    int relayouts = 0;
};

TEST_F(CartTest, TheAmountRowShowsOnlyInAPayNowCheckoutAndShowsTheServersText)
{
    auto row = ui::makeShared<AmountView>();
    EXPECT_DOUBLE_EQ(row->desiredHeight(), 0);
    EXPECT_TRUE(row->iconImageView()->image().isNull());
    struct Case {
        const char* name;
        std::function<void(Json&)> patch;
        double height;
        std::string text;
        bool arrow;
    };
    const Case cases[] = {
        {"continue", {}, 0, "", false},
        {"pay now", [](Json& a) { session(a)["userAction"] = "PAY_NOW"; }, 45, "$25.00", true},
        {"no user action", [](Json& a) { session(a).erase("userAction"); }, 0, "", false},
        {"pay now, no plan selected",
            [](Json& a) {
                session(a)["userAction"] = "PAY_NOW";
                session(a)["fundingOptions"][0]["allPlans"][0]["isSelected"] = false;
            },
            45, "", true},
        {"pay now, an amount without a formatted text",
            [](Json& a) {
                session(a)["userAction"] = "PAY_NOW";
                session(a)["fundingOptions"][0]["allPlans"][0]["fundingSources"][0]["amount"] = {{"currencyValue", "25"}};
            },
            45, "", true},
        {"pay now, markup in the amount",
            [](Json& a) {
                session(a)["userAction"] = "PAY_NOW";
                session(a)["fundingOptions"][0]["allPlans"][0]["fundingSources"][0]["amount"] = amount("<b>%1</b>");
            },
            45, "<b>%1</b>", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        firePayload("two-addresses", c.patch);
        EXPECT_DOUBLE_EQ(row->desiredHeight(), c.height);
        EXPECT_EQ(row->amountLabel()->text().toStdString(), c.text);
        EXPECT_EQ(row->amountLabel()->textFormat(), Qt::PlainText);
        EXPECT_EQ(!ui::isHidden(row->iconImageView()), c.arrow);
        EXPECT_FALSE(row->showsExpandableArrow());
    }
}

TEST_F(CartTest, TapsOnTheAmountOpenAndCloseTheCartOnTheSheetsLayout)
{
    auto row = ui::makeShared<AmountView>();
    auto cart = ui::makeShared<CartDetailsView>();
    firePayload("cart-one-item");
    row->resize(390, 45);
    EXPECT_FALSE(cart->isVisible());
    EXPECT_FALSE(row->showsExpandableArrow());

    QTest::mouseClick(row->amountLabel(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(cart->isVisible());
    EXPECT_TRUE(row->showsExpandableArrow());
    EXPECT_EQ(relayouts, 1);
    QTest::mouseClick(row->iconImageView(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(cart->isVisible());
    EXPECT_FALSE(row->showsExpandableArrow());
    EXPECT_EQ(relayouts, 2);

    // Open, then a new payload: closed again and rebuilt, the arrow back, no relayout asked by it.
    QTest::mouseClick(row->amountLabel(), Qt::LeftButton, {}, QPoint(5, 5));
    auto* before = cart->itemsView();
    firePayload("cart-twelve-items");
    EXPECT_FALSE(cart->isVisible());
    EXPECT_NE(cart->itemsView(), before);
    EXPECT_EQ(cart->itemsView()->items().size(), 12u);
    EXPECT_FALSE(row->showsExpandableArrow());
    EXPECT_EQ(relayouts, 3);
}

TEST_F(CartTest, AViewMadeAfterThePayloadAndAToggleReplaysBoth)
{
    firePayload("cart-one-item");
    Events::fire(EventTypeData::toggleCartDetailsView{});
    auto row = ui::makeShared<AmountView>();
    auto cart = ui::makeShared<CartDetailsView>();
    EXPECT_EQ(row->amountLabel()->text(), "$25.00");
    EXPECT_TRUE(row->showsExpandableArrow());
    EXPECT_TRUE(cart->isVisible());
}

TEST_F(CartTest, TheHeightsAreTheItemsAndTheTaxesAndFees)
{
    auto cart = ui::makeShared<CartDetailsView>();
    firePayload("cart-twelve-items");
    cart->resize(390, int(cart->desiredHeight()));
    const LineItemsView& items = *cart->itemsView();
    const TotalTaxesAndFeesView& totals = *cart->totalTaxesAndFeesView();

    double itemsSum = 0;
    for (const auto& row : items.labels())
        itemsSum += LabelMetrics::fittedHeight(row.itemLabel, items.nameWidth(row))
            + LabelMetrics::fittedHeight(row.itemDescriptionLabel, LineItemsView::maxItemDetailsWidth());
    EXPECT_DOUBLE_EQ(const_cast<LineItemsView&>(items).desiredHeight(), itemsSum + 11 * 8 + 16 + 8);

    ASSERT_EQ(totals.items().size(), 4u);
    const std::vector<TotalTaxesAndFeesModel> rows = {
        {"Tax", "$11.50 USD"}, {"Shipping and handling", "$8.00 USD"}, {"Handling", "$2.00 USD"}, {"Insurance", "$1.00 USD"}};
    EXPECT_EQ(totals.items(), rows);
    double feesSum = 0;
    for (const auto& row : totals.labels())
        feesSum += LabelMetrics::naturalSize(row.itemLabel).height();
    // At least the rows, their gaps and the frame around the total; and always the whole total row where
    // the layout puts it (a cost drawn taller than its title moves the rows down further).
    EXPECT_GE(cart->totalsHeight(), feesSum + 3 * 8 + 73);
    EXPECT_DOUBLE_EQ(cart->desiredHeight(), itemsSum + 11 * 8 + 24 + cart->totalsHeight());
    for (const QLabel* label : {totals.totalLabel(), totals.totalCostLabel()})
        EXPECT_LE(ui::frame(label).bottom(), ui::frame(cart->totalTaxesAndFeesView()).height()) << label->text().toStdString();
    EXPECT_EQ(totals.totalCostLabel()->text(), "$151.40 USD");
    // The discount line shows as the server wrote it; an item without a description has an empty one.
    EXPECT_EQ(items.labels()[11].costLabel->text(), "-$10.00 USD");
    EXPECT_EQ(items.labels()[5].itemDescriptionLabel->text(), "");
    // The totals follow the items, and the price never overlaps its name.
    EXPECT_DOUBLE_EQ(ui::frame(cart->totalTaxesAndFeesView()).top(), const_cast<LineItemsView&>(items).desiredHeight());
    for (const auto& row : items.labels())
        EXPECT_LE(ui::frame(row.itemLabel).right(), ui::frame(row.costLabel).left());
}

TEST_F(CartTest, ThinCartsGiveEmptyPartsNotErrors)
{
    struct Case {
        const char* name;
        std::function<void(Json&)> patch;
        std::size_t items;
        std::size_t feeRows;
        std::string firstCost;
        std::string total;
        std::string firstName = "Gift";
        std::string firstDescription = "";
    };
    const Case cases[] = {
        {"no items, one tax", [](Json& a) {
             session(a)["cart"]["items"] = Json::array();
             session(a)["cart"]["amounts"] = {{"tax", amount("$2.00")}};
         }, 0, 1, "", "$25.00 USD"},
        {"an item without a price, no fees", [](Json& a) {
             session(a)["cart"]["items"] = {{{"name", "Gift"}}};
             session(a)["cart"]["amounts"] = Json::object();
         }, 1, 0, "", "$25.00 USD"},
        {"amounts without the formatted text and no total", [](Json& a) {
             session(a)["cart"]["amounts"] = {{"tax", {{"currencyValue", "2"}}}, {"insurance", {{"currencyFormatSymbolISOCurrency", ""}}}};
             session(a)["cart"].erase("total");
         }, 1, 1, "$20.00 USD", "", "Mug", "Blue ceramic mug"},
        {"markup and placeholders in an item, shown as written", [](Json& a) {
             session(a)["cart"]["items"] = {{{"name", "<b>Gift</b> %1"}, {"description", "<i>%2</i> &amp;"}, {"quantity", 1},
                 {"total", amount("<b>$5.00</b>")}}};
         }, 1, 4, "<b>$5.00</b> USD", "$25.00 USD", "<b>Gift</b> %1", "<i>%2</i> &amp;"},
        {"an item price and a tax without a currency", [](Json& a) {
             session(a)["cart"]["items"] = {{{"name", "Gift"}, {"unitPrice", {{"currencyValue", "5"}, {"currencyFormat", "5.00"}}}}};
             session(a)["cart"]["amounts"] = {{"tax", {{"currencyValue", "2"}, {"currencyFormat", "2.00"}}}};
         }, 1, 0, "", "$25.00 USD"},
        {"an empty cart", [](Json& a) {
             session(a)["cart"]["items"] = Json::array();
             session(a)["cart"].erase("amounts");
             session(a)["cart"].erase("total");
         }, 0, 0, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto cart = ui::makeShared<CartDetailsView>();
        firePayload("two-addresses", c.patch);
        ASSERT_TRUE(cart->itemsView());
        auto& items = *cart->itemsView();
        auto& totals = *cart->totalTaxesAndFeesView();
        EXPECT_EQ(items.items().size(), c.items);
        EXPECT_EQ(totals.items().size(), c.feeRows);
        if (c.items == 0) {
            EXPECT_DOUBLE_EQ(items.desiredHeight(), 0);
        }
        if (c.feeRows == 0) {
            EXPECT_DOUBLE_EQ(totals.desiredHeight(), 0);
            EXPECT_TRUE(ui::subviews(&totals).empty());
        } else {
            EXPECT_EQ(totals.totalCostLabel()->text().toStdString(), c.total);
        }
        if (!items.labels().empty()) {
            const auto& first = items.labels()[0];
            EXPECT_EQ(first.costLabel->text().toStdString(), c.firstCost);
            EXPECT_EQ(first.itemLabel->text().toStdString(), c.firstName);
            EXPECT_EQ(first.itemDescriptionLabel->text().toStdString(), c.firstDescription);
            for (const QLabel* label : {first.itemLabel, first.itemDescriptionLabel, first.costLabel})
                EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->text().toStdString();
        }
        EXPECT_DOUBLE_EQ(cart->desiredHeight(), items.desiredHeight() + totals.desiredHeight());
    }
}

TEST_F(CartTest, APayloadWithoutACartChangesNothingAndAFailedOneIsLogged)
{
    auto cart = ui::makeShared<CartDetailsView>();
    firePayload("cart-one-item");
    Events::fire(EventTypeData::toggleCartDetailsView{});
    auto* items = cart->itemsView();
    firePayload("two-addresses", [](Json& a) { session(a).erase("cart"); });
    EXPECT_TRUE(cart->isVisible());
    EXPECT_EQ(cart->itemsView(), items);
    LogCapture logs;
    Events::fire(EventTypeData::gqlPayload{std::unexpected(makeError("offline"))});
    EXPECT_TRUE(logs.contains("Payload fetch error "));
    EXPECT_TRUE(cart->isVisible());
}

TEST_F(CartTest, TheChildrenFadeWithTheHeightChangeAndNotWithout)
{
    auto cart = ui::makeShared<CartDetailsView>();
    firePayload("cart-one-item");
    std::vector<std::function<void()>> blocks;
    const ContentView::AnimationAdder collect = [&](std::function<void()> block) { blocks.push_back(std::move(block)); };
    cart->willChangeHeight(HeightChange::noChange, false, 0.3, collect, {});
    EXPECT_TRUE(blocks.empty());
    cart->willChangeHeight(HeightChange::growing, false, 0.3, collect, {});
    ASSERT_EQ(blocks.size(), 2u);
    for (auto& block : blocks)
        block();
    EXPECT_DOUBLE_EQ(ui::alpha(cart->itemsView()), 0.0);
    EXPECT_DOUBLE_EQ(ui::alpha(cart->totalTaxesAndFeesView()), 0.0);
    EXPECT_DOUBLE_EQ(ui::alpha(cart.get()), 1.0);
}

} // namespace
