#include "lifecycle/GraphQLMutationState.h"

#include "LifecycleFixture.h"
#include "molvan/CorrelationIDs.h"

using namespace molvan;
using namespace molvan::test;

namespace {

class GraphQLMutationStateTest : public LifecycleFixture {
protected:
    using Facts = SessionReader::SessionFacts;

    // A decoded payload whose session reads as `facts`.
    std::shared_ptr<const UserCheckoutResult> payload(Facts facts)
    {
        auto result = fakeModel<UserCheckoutResult>();
        reader->sessions[result.get()] = std::move(facts);
        return result;
    }
    std::shared_ptr<const Plan> plan(std::optional<CurrencyConversionType> conversion)
    {
        auto p = fakeModel<Plan>();
        reader->planConversions[p.get()] = conversion;
        return p;
    }
    static void firePayload(std::shared_ptr<const UserCheckoutResult> result)
    {
        Events::fire(EventTypeData::gqlPayload{Result<std::shared_ptr<const UserCheckoutResult>>(std::move(result))});
    }
};

} // namespace

TEST_F(GraphQLMutationStateTest, APayloadReplacesEveryChoiceWithTheSessionsOwn)
{
    const auto selected = plan(providerConversion());
    const auto option = fakeModel<FundingOption>();
    const auto address = fakeModel<ShippingAddress>();
    auto selections = GraphQLMutationState::create();
    selections->setCurrencyConversion(vendorConversion()); // the buyer's earlier choice

    firePayload(payload({.intent = "CAPTURE", .payMode = payNowMode(), .preferredFundingOption = option,
                         .selectedPlan = selected, .firstPlanOfFirstOption = plan(std::nullopt),
                         .selectedAddress = address}));
    EXPECT_EQ(selections->intent(), "CAPTURE");
    EXPECT_EQ(selections->payMode(), payNowMode());
    EXPECT_EQ(selections->preferredFundingOption(), option);
    EXPECT_EQ(selections->selectedPlan(), selected);
    EXPECT_EQ(selections->currencyConversion(), providerConversion());
    EXPECT_EQ(selections->selectedAddress(), address);

    // Absence overwrites too; with no plan marked selected the first option's first plan is taken.
    const auto fallbackPlan = plan(std::nullopt);
    firePayload(payload({.firstPlanOfFirstOption = fallbackPlan}));
    EXPECT_EQ(selections->intent(), std::nullopt);
    EXPECT_EQ(selections->payMode(), std::nullopt);
    EXPECT_EQ(selections->preferredFundingOption(), nullptr);
    EXPECT_EQ(selections->selectedPlan(), fallbackPlan);
    EXPECT_EQ(selections->currencyConversion(), std::nullopt);
    EXPECT_EQ(selections->selectedAddress(), nullptr);
}

TEST_F(GraphQLMutationStateTest, AFailedPayloadKeepsTheChoices)
{
    const auto address = fakeModel<ShippingAddress>();
    auto selections = GraphQLMutationState::create();
    firePayload(payload({.intent = "CAPTURE", .selectedAddress = address}));
    Events::fire(EventTypeData::gqlPayload{std::unexpected(makeError("offline"))});
    EXPECT_EQ(selections->intent(), "CAPTURE");
    EXPECT_EQ(selections->selectedAddress(), address);
}

TEST_F(GraphQLMutationStateTest, TheBuyersChoicesFollowTheBus)
{
    auto selections = GraphQLMutationState::create();
    const auto address = fakeModel<ShippingAddress>();
    Events::fire(EventTypeData::shippingAddressChanged{address});
    EXPECT_EQ(selections->selectedAddress(), address);
    Events::fire(EventTypeData::shippingAddressChanged{nullptr});
    EXPECT_EQ(selections->selectedAddress(), nullptr);
    EXPECT_EQ(tracking->named("shipping_change_tapped").size(), 2u);
    EXPECT_EQ(tracking->named("shipping_change_tapped")[0].kind, TrackingService::EntryKind::click);

    Events::fire(EventTypeData::uiCurrencyConversionChanged{true});
    EXPECT_EQ(selections->currencyConversion(), providerConversion());
    Events::fire(EventTypeData::uiCurrencyConversionChanged{false});
    EXPECT_EQ(selections->currencyConversion(), vendorConversion());

    // A plan choice leaves the conversion alone, whatever the plan's own conversion.
    const auto chosen = plan(providerConversion());
    Events::fire(EventTypeData::selectedPlanChanged{chosen});
    EXPECT_EQ(selections->selectedPlan(), chosen);
    EXPECT_EQ(selections->currencyConversion(), vendorConversion());
}

TEST_F(GraphQLMutationStateTest, TheApprovalsCorrelationIdFollowsEachApprovalEvent)
{
    auto selections = GraphQLMutationState::create();
    auto approved = fakeModel<CheckoutCompleteResult>();
    reader->correlationIDs[approved.get()] = "corr-123";
    Events::fire(EventTypeData::sdkApprovePayment{approved, nullptr});
    EXPECT_EQ(selections->correlationIDs()->finishCheckoutDebugID(), "corr-123");

    auto withoutId = fakeModel<CheckoutCompleteResult>();
    Events::fire(EventTypeData::sdkApprovePayment{withoutId, nullptr});
    EXPECT_EQ(selections->correlationIDs()->finishCheckoutDebugID(), std::nullopt);

    Events::fire(EventTypeData::sdkApprovePayment{approved, nullptr});
    Events::fire(EventTypeData::sdkApprovePayment{nullptr, makeError("declined")});
    EXPECT_EQ(selections->correlationIDs()->finishCheckoutDebugID(), std::nullopt);
}

TEST_F(GraphQLMutationStateTest, OnlyTheNewestInstanceFollowsTheBus)
{
    auto first = GraphQLMutationState::create();
    auto second = GraphQLMutationState::create();
    Events::fire(EventTypeData::uiCurrencyConversionChanged{true});
    EXPECT_EQ(first->currencyConversion(), std::nullopt);
    EXPECT_EQ(second->currencyConversion(), providerConversion());
    EXPECT_EQ(Events::listenerIds(EventType::gqlPayload),
              (std::vector<std::string>{GraphQLMutationState::listenerId}));
}

TEST_F(GraphQLMutationStateTest, ANewInstanceTakesOverTheSessionsChoicesButNoDirectWritesAndRecordsNoClick)
{
    const auto preferred = fakeModel<FundingOption>();
    firePayload(payload({.intent = "CAPTURE", .preferredFundingOption = preferred}));
    auto before = GraphQLMutationState::create();
    const auto address = fakeModel<ShippingAddress>();
    const auto chosen = plan(std::nullopt);
    Events::fire(EventTypeData::shippingAddressChanged{address});
    Events::fire(EventTypeData::uiCurrencyConversionChanged{false});
    Events::fire(EventTypeData::selectedPlanChanged{chosen});
    before->setPreferredFundingOption(fakeModel<FundingOption>()); // written directly by the carousel
    tracking->clear();

    auto after = GraphQLMutationState::create(); // as at a logout: the histories still hold the session
    EXPECT_EQ(after->intent(), "CAPTURE");
    EXPECT_EQ(after->preferredFundingOption(), preferred);
    EXPECT_EQ(after->selectedAddress(), address);
    EXPECT_EQ(after->currencyConversion(), vendorConversion());
    EXPECT_EQ(after->selectedPlan(), chosen);
    EXPECT_TRUE(tracking->named("shipping_change_tapped").empty());
}

TEST_F(GraphQLMutationStateTest, AnInstanceMadeOnAnEmptyBusHoldsNothing)
{
    Events::resetForConfiguration();
    auto selections = GraphQLMutationState::create();
    EXPECT_EQ(selections->intent(), std::nullopt);
    EXPECT_EQ(selections->selectedPlan(), nullptr);
    EXPECT_EQ(selections->currencyConversion(), std::nullopt);
    EXPECT_EQ(selections->correlationIDs()->fetchPayloadDebugID(), std::nullopt);
    EXPECT_EQ(selections->correlationIDs()->currencyConversionDebugID(), std::nullopt);
    EXPECT_EQ(selections->correlationIDs()->finishCheckoutDebugID(), std::nullopt);
}
