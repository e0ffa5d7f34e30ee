#include "config/CheckoutConfig.h"
#include "lifecycle/GraphQLMutationState.h"
#include "lifecycle/NetworkSession.h"
#include "lifecycle/State.h"
#include "models/funding/FundingOption.h"
#include "models/session/ShippingAddress.h"
#include "platform/json/Document.h"

#include <gtest/gtest.h>

using namespace molvan;

namespace {

struct Config final : CheckoutConfig {
    std::string id;
    explicit Config(std::string clientID) : id(std::move(clientID)) {}
    std::string clientID() const override { return id; }
    std::optional<std::string> payToken() const override { return "EC-1"; }
    Environment environment() const override { return Environment::sandbox; }
    std::string universalLink() const override { return {}; }
    std::shared_ptr<ui::ViewController> presentingViewController() const override { return nullptr; }
    OnAuthenticate onAuthenticate() const override { return {}; }
    OnLogout onLogout() const override { return {}; }
};

template<typename T>
std::shared_ptr<const T> decoded(const char* json)
{
    auto value = json::Document::decode<T>(json);
    EXPECT_TRUE(value) << value.error()->description();
    return std::make_shared<const T>(*value);
}

} // namespace

TEST(NetworkSessionFromState, ReadsTheTokensAndTheBuyersSelections)
{
    auto state = State::shared();
    state->reset();
    EXPECT_FALSE(networkSessionFromState().hasConfig);

    state->setConfig(std::make_shared<Config>("client-1"));
    state->setPayToken("EC-1");
    state->setAuthToken("access-1");
    auto selections = state->mutationState();
    ASSERT_TRUE(selections);
    selections->setSelectedPlan(decoded<Plan>(R"({"id": "PLAN-1"})"));
    selections->setSelectedAddress(decoded<ShippingAddress>(R"({"addressId": "ADDR-1"})"));
    selections->setPreferredFundingOption(
        decoded<FundingOption>(R"({"id": "FO-1", "fundingInstrument": {}, "plans": {"soloPlan": {}}})"));
    selections->setCurrencyConversion(CurrencyConversionType::vendor);

    const NetworkEngine::Session s = networkSessionFromState();
    EXPECT_TRUE(s.hasConfig);
    EXPECT_EQ(s.clientID, "client-1");
    EXPECT_EQ(s.payToken, "EC-1");
    EXPECT_EQ(s.authToken, "access-1");
    EXPECT_TRUE(s.hasSelectedPlan);
    EXPECT_EQ(s.selectedPlanId, "PLAN-1");
    EXPECT_EQ(s.selectedAddressId, "ADDR-1");
    EXPECT_EQ(s.preferredFundingOptionId, "FO-1");
    EXPECT_EQ(s.conversionType, "VENDOR");

    // A selected plan without an id is there, but has no id to send.
    selections->setSelectedPlan(decoded<Plan>("{}"));
    EXPECT_TRUE(networkSessionFromState().hasSelectedPlan);
    EXPECT_FALSE(networkSessionFromState().selectedPlanId);
    state->reset();
}
