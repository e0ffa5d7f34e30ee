// The split-balance model: rows collected from the payload's split plans, and the rule that finds the
// plan matching the switches.
#include "SplitFixture.h"

#include "ui/foundation/ViewModel.h"
#include "ui/funding/SplitBalanceVM.h"

#include <functional>

using namespace molvan;
using namespace molvan::test;

namespace {

struct CountingView final : ViewModelView {
    void updateData() override { ++updates; }
    void resetState() override { ++resets; }
    int updates = 0;
    int resets = 0;
};

struct ExpectedRow {
    std::string currency;
    std::optional<std::string> fundingInstrumentId;
    QString message;
    QString disableMessage;
    std::vector<std::string> plans;
};

struct RowsCase {
    const char* name;
    const char* fixture;
    std::function<void(Json&)> edit;
    std::vector<ExpectedRow> rows;
};

Json& visaOption(Json& answer)
{
    return fundingOptions(answer)[0];
}

Json& balanceSourceOf(Json& plan)
{
    for (Json& source : plan["fundingSources"])
        if (source["fundingInstrument"].value("name", "") == "BALANCE")
            return source;
    throw std::runtime_error("no balance source");
}

const QString usdAlert = QStringLiteral("Your USD balance can't be used for this purchase.");
const QString eurAlert = QStringLiteral("Your EUR balance can't be used for this purchase.");

class SplitBalanceModel : public SplitBalanceSession {};

} // namespace

// One row per balance currency, in the order met, holding every split plan that uses it; texts are our
// formats filled with the server's currency texts in one pass; what is no balance, has no currency or
// belongs to no full plan adds nothing.
TEST_F(SplitBalanceModel, RowsComeFromTheBalanceSourcesOfTheSplitPlans)
{
    const std::vector<RowsCase> cases {
        {"one currency", "split-balance", nullptr,
         {{"USD", "FI-BALANCE-USD", "Use your $10.00 USD balance", usdAlert, {"PLAN-SPLIT"}}}},
        {"two currencies, plans shared between rows", "split-two-balances", nullptr,
         {{"USD", "FI-BALANCE-USD", "Use your $10.00 USD balance", usdAlert,
           {"PLAN-VISA-USD", "PLAN-VISA-BOTH", "PLAN-MC-BOTH", "PLAN-DISC-USD"}},
          {"EUR", "FI-BALANCE-EUR", QStringLiteral("Use your €8.00 EUR balance"), eurAlert,
           {"PLAN-VISA-EUR", "PLAN-VISA-BOTH", "PLAN-MC-BOTH"}}}},
        {"no split plans", "plain-card", nullptr, {}},
        {"split plan missing from the option's plans", "split-balance",
         [](Json& a) { visaOption(a)["plans"]["splitPlans"][0]["id"] = "PLAN-ELSEWHERE"; }, {}},
        {"split plan without an id", "split-balance",
         [](Json& a) { visaOption(a)["plans"]["splitPlans"][0].erase("id"); }, {}},
        {"instrument named in another case", "split-balance",
         [](Json& a) { balanceSourceOf(planOf(visaOption(a), "PLAN-SPLIT"))["fundingInstrument"]["name"] = "Balance"; }, {}},
        {"instrument name with a blank", "split-balance",
         [](Json& a) { balanceSourceOf(planOf(visaOption(a), "PLAN-SPLIT"))["fundingInstrument"]["name"] = "BALANCE "; }, {}},
        {"balance without a currency", "split-balance",
         [](Json& a) { balanceSourceOf(planOf(visaOption(a), "PLAN-SPLIT"))["amount"].erase("currencyCode"); }, {}},
        {"balance with an empty currency", "split-balance",
         [](Json& a) { balanceSourceOf(planOf(visaOption(a), "PLAN-SPLIT"))["amount"]["currencyCode"] = ""; }, {}},
        {"balance without an amount", "split-balance",
         [](Json& a) { balanceSourceOf(planOf(visaOption(a), "PLAN-SPLIT")).erase("amount"); }, {}},
        {"balance without its formatted amount", "split-balance",
         [](Json& a) { balanceSourceOf(planOf(visaOption(a), "PLAN-SPLIT"))["amount"].erase("currencyFormatSymbolISOCurrency"); },
         {{"USD", "FI-BALANCE-USD", "Use your Molvan balance", usdAlert, {"PLAN-SPLIT"}}}},
        {"balance instrument without an id", "split-balance",
         [](Json& a) { balanceSourceOf(planOf(visaOption(a), "PLAN-SPLIT"))["fundingInstrument"].erase("id"); },
         {{"USD", std::nullopt, "Use your $10.00 USD balance", usdAlert, {"PLAN-SPLIT"}}}},
        {"server texts holding placeholders stay as sent", "split-balance",
         [](Json& a) {
             auto& amount = balanceSourceOf(planOf(visaOption(a), "PLAN-SPLIT"))["amount"];
             amount["currencyFormatSymbolISOCurrency"] = "%@ %1$@ <b>10</b>";
             amount["currencyCode"] = "%1$@";
         },
         {{"%1$@", "FI-BALANCE-USD", "Use your %@ %1$@ <b>10</b> balance",
           "Your %1$@ balance can't be used for this purchase.", {"PLAN-SPLIT"}}}},
    };
    for (const RowsCase& c : cases) {
        SCOPED_TRACE(c.name);
        Events::resetForConfiguration();
        CountingView view;
        auto model = SplitBalanceVM::create(&view);
        Json answer = sandboxFixture(c.fixture);
        if (c.edit)
            c.edit(answer);
        firePayload(answer);

        EXPECT_EQ(view.updates, 1); // refreshed also when nothing was found
        ASSERT_EQ(model->idStore().size(), c.rows.size());
        ASSERT_EQ(model->balances().size(), c.rows.size());
        std::size_t on = 0;
        for (std::size_t i = 0; i < c.rows.size(); ++i) {
            const ExpectedRow& want = c.rows[i];
            const BalanceEntry& entry = model->balances()[i];
            EXPECT_EQ(model->idStore()[i].first, want.currency);
            EXPECT_EQ(entry.fundingInstrumentId, want.fundingInstrumentId);
            EXPECT_EQ(entry.message, want.message);
            EXPECT_EQ(entry.disableMessage, want.disableMessage);
            EXPECT_EQ(planIds(entry.plans), want.plans);
            EXPECT_TRUE(entry.selected);
            EXPECT_FALSE(entry.disabled);
            if (want.fundingInstrumentId) {
                EXPECT_EQ(model->selectedRowStorage().at(*want.fundingInstrumentId), true);
                ++on;
            }
        }
        EXPECT_EQ(model->selectedRowStorage().size(), on);
    }
}

// A plan matches when every instrument it names is switched on and it names as many as are on.
TEST_F(SplitBalanceModel, APlanMatchesExactlyTheInstrumentsSwitchedOn)
{
    struct MatchCase {
        const char* name;
        std::vector<std::optional<std::string>> sources; // instrument ids; nullopt = a source without an id
        std::map<std::string, bool> storage;
        bool matches;
    };
    const std::map<std::string, bool> ab {{"A", true}, {"B", true}};
    const std::vector<MatchCase> cases {
        {"A and B, both on", {"A", "B"}, ab, true},
        {"a third instrument that is absent", {"A", "B", "C"}, ab, false},
        {"a third instrument that is off", {"A", "B", "C"}, {{"A", true}, {"B", true}, {"C", false}}, false},
        {"A alone", {"A"}, ab, false},
        {"A twice and B", {"A", "A", "B"}, ab, false},
        {"B in another order", {"B", "A"}, ab, true},
        {"A after B is off", {"A"}, {{"A", true}, {"B", false}}, true},
        {"sources without ids, nothing on", {std::nullopt, std::nullopt}, {{"A", false}}, true},
        {"sources without ids, something on", {std::nullopt}, ab, false},
        {"no sources, nothing on", {}, {}, true},
        {"an id beside sources without ids", {std::nullopt, "A"}, {{"A", true}}, true},
    };
    CountingView view;
    auto model = SplitBalanceVM::create(&view);
    for (const MatchCase& c : cases) {
        SCOPED_TRACE(c.name);
        Json plan {{"id", "P"}, {"fundingSources", Json::array()}, {"isSelected", false}};
        for (const auto& id : c.sources) {
            Json instrument {{"name", "X"}};
            if (id)
                instrument["id"] = *id;
            plan["fundingSources"].push_back({{"fundingInstrument", instrument}, {"fundingMethodType", "INSTANT"}});
        }
        auto decoded = json::Document::decode<Plan>(plan.dump());
        ASSERT_TRUE(decoded) << decoded.error()->description();
        auto shared = std::make_shared<const Plan>(*decoded);
        model->selectedRowStorage() = c.storage;
        model->setAllPlans({shared});
        EXPECT_EQ(model->planForSelectedRows() == shared, c.matches);
    }
}

// The first matching plan of the card wins; with none, there is no plan.
TEST_F(SplitBalanceModel, TheFirstMatchingPlanOfTheCardIsChosen)
{
    CountingView view;
    auto model = SplitBalanceVM::create(&view);
    auto result = firePayload(sandboxFixture("split-two-balances"));
    std::vector<PlanPtr> plans;
    for (const Plan& plan : optionOf(result, "FI-VISA-1111")->allPlans())
        plans.emplace_back(result, &plan);
    model->setAllPlans(plans);
    using Storage = std::map<std::string, bool>;
    const std::vector<std::pair<Storage, std::optional<std::string>>> cases {
        {{{"FI-VISA-1111", true}, {"FI-BALANCE-USD", true}, {"FI-BALANCE-EUR", true}}, "PLAN-VISA-BOTH"},
        {{{"FI-VISA-1111", true}, {"FI-BALANCE-USD", false}, {"FI-BALANCE-EUR", true}}, "PLAN-VISA-EUR"},
        {{{"FI-VISA-1111", true}, {"FI-BALANCE-USD", true}, {"FI-BALANCE-EUR", false}}, "PLAN-VISA-USD"},
        {{{"FI-VISA-1111", true}, {"FI-BALANCE-USD", false}, {"FI-BALANCE-EUR", false}}, "PLAN-VISA"},
        // The option recorded under another key than its instrument's id matches nothing.
        {{{"FO-VISA", true}, {"FI-BALANCE-USD", true}, {"FI-BALANCE-EUR", true}}, std::nullopt},
    };
    for (const auto& [storage, want] : cases) {
        model->selectedRowStorage() = storage;
        const PlanPtr plan = model->planForSelectedRows();
        EXPECT_EQ(plan ? plan->id() : std::nullopt, want);
    }
}

// A payload fired again (after a conversion answer or a log-out) rebuilds the rows: one set, each plan
// once, and nothing left of a currency the new payload no longer has.
TEST_F(SplitBalanceModel, ALaterPayloadReplacesTheRowsInsteadOfAddingToThem)
{
    CountingView view;
    auto model = SplitBalanceVM::create(&view);
    firePayload(sandboxFixture("split-two-balances"));
    model->selectedRowStorage()["FI-BALANCE-EUR"] = false;
    firePayload(sandboxFixture("split-two-balances"));
    ASSERT_EQ(model->balances().size(), 2u);
    EXPECT_EQ(planIds(model->balances()[1].plans), (std::vector<std::string>{"PLAN-VISA-EUR", "PLAN-VISA-BOTH", "PLAN-MC-BOTH"}));
    EXPECT_EQ(model->selectedRowStorage().at("FI-BALANCE-EUR"), true);

    firePayload(sandboxFixture("split-balance"));
    ASSERT_EQ(model->balances().size(), 1u);
    EXPECT_EQ(model->idStore().front().first, "USD");
    EXPECT_EQ(model->selectedRowStorage(), (std::map<std::string, bool>{{"FI-BALANCE-USD", true}}));
    EXPECT_EQ(view.updates, 3);
}

// A failed payload changes nothing; a model made later is filled by the replay and takes the payload
// and the shutdown over from the older one; the shutdown resets the view only while it is there.
TEST_F(SplitBalanceModel, FailuresANewerModelAndTheShutdown)
{
    CountingView view;
    auto model = SplitBalanceVM::create(&view);
    firePayload(sandboxFixture("split-balance"));
    CountingView newer;
    auto later = SplitBalanceVM::create(&newer);
    EXPECT_EQ(newer.updates, 1);
    EXPECT_EQ(later->balances().size(), 1u);

    Events::fire(EventTypeData::gqlPayload{Result<std::shared_ptr<const UserCheckoutResult>>(
        std::unexpected(makeError("the payload query failed")))});
    EXPECT_EQ(newer.updates, 1);
    EXPECT_EQ(later->balances().size(), 1u);
    firePayload(sandboxFixture("split-two-balances"));
    EXPECT_EQ(later->balances().size(), 2u);
    EXPECT_EQ(model->balances().size(), 1u);

    Events::fire(EventTypeData::sdkShutdown{});
    EXPECT_EQ(newer.resets, 1);
    EXPECT_EQ(view.resets, 0);
    later->detachView();
    Events::fire(EventTypeData::sdkShutdown{});
    EXPECT_EQ(newer.resets, 1);
}
