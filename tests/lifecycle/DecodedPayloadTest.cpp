#include "lifecycle/GraphQLMutationState.h"
#include "lifecycle/State.h"

#include "LifecycleFixture.h"
#include "models/payload/UserCheckoutResult.h"
#include "platform/json/Document.h"

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace molvan;
using namespace molvan::test;

namespace {

std::string sandboxFixture(const std::string& name)
{
    const auto path = std::filesystem::path(MOLVAN_SOURCE_DIR) / "sandbox" / "fixtures" / name;
    std::ifstream in(path);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

// The buyer selections over a real decoded answer, read through the models' own reader.
class DecodedPayloadTest : public LifecycleFixture {
protected:
    void SetUp() override
    {
        LifecycleFixture::SetUp();
        SessionReader::install(nullptr);
    }
};

} // namespace

TEST_F(DecodedPayloadTest, TheSessionsOwnChoicesAreTakenFromTheDecodedAnswer)
{
    auto decoded = json::Document::decode<UserCheckoutResult>(sandboxFixture("currency-conversion.json"));
    ASSERT_TRUE(decoded) << decoded.error()->description();
    auto result = std::make_shared<const UserCheckoutResult>(std::move(*decoded));
    auto selections = state->mutationState();
    Events::fire(EventTypeData::gqlPayload{Result<std::shared_ptr<const UserCheckoutResult>>(result)});

    EXPECT_EQ(selections->intent(), "SALE");
    EXPECT_EQ(selections->payMode(), PayMode::continue_);
    ASSERT_NE(selections->preferredFundingOption(), nullptr);
    EXPECT_EQ(selections->preferredFundingOption()->id(), "FO-VISA");
    ASSERT_NE(selections->selectedPlan(), nullptr);
    EXPECT_EQ(selections->selectedPlan()->id(), "PLAN-VISA-CONV");
    EXPECT_EQ(selections->currencyConversion(), CurrencyConversionType::provider);
    ASSERT_NE(selections->selectedAddress(), nullptr);
    EXPECT_EQ(selections->selectedAddress()->addressID(), "ADDR-HOME");

    // The choices keep the answer alive after the bus has let it go.
    std::weak_ptr<const UserCheckoutResult> weak = result;
    result.reset();
    Events::resetForConfiguration();
    EXPECT_FALSE(weak.expired());
    selections.reset();
    state->reset();
    EXPECT_TRUE(weak.expired());
}
