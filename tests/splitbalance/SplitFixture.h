#pragma once
// What the split-balance tests share: the sandbox's fixture checkouts as JSON to edit, decoded payloads
// fired on the bus, and a clean session with virtual time for every test.
#include "events/Events.h"
#include "lifecycle/GraphQLMutationState.h"
#include "lifecycle/SessionReader.h"
#include "lifecycle/State.h"
#include "models/funding/FundingOption.h"
#include "models/payload/UserCheckoutResult.h"
#include "platform/json/Document.h"
#include "ui/foundation/Colors.h"
#include "ui/foundation/L10n.h"
#include "ui/funding/BalanceEntry.h"

#include "support/Pump.h"
#include "support/VirtualClock.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace molvan::test {

using Json = nlohmann::ordered_json;

// A fixture checkout of the sandbox, as the payload query answers it (less the sandbox's own hints).
inline Json sandboxFixture(const std::string& name)
{
    const auto path = std::filesystem::path(MOLVAN_SANDBOX_FIXTURE_DIR) / (name + ".json");
    std::ifstream in(path);
    std::stringstream buffer;
    buffer << in.rdbuf();
    Json answer = Json::parse(buffer.str());
    answer.erase("sandbox");
    return answer;
}

inline Json& fundingOptions(Json& answer)
{
    return answer["data"]["checkoutSession"]["fundingOptions"];
}

// The plan of that id among the option's allPlans.
inline Json& planOf(Json& option, const std::string& id)
{
    for (Json& plan : option["allPlans"])
        if (plan.value("id", "") == id)
            return plan;
    throw std::runtime_error("no plan " + id);
}

inline std::shared_ptr<const UserCheckoutResult> decodePayload(const Json& answer)
{
    auto decoded = json::Document::decode<UserCheckoutResult>(answer.dump());
    EXPECT_TRUE(decoded) << (decoded ? "" : decoded.error()->description());
    return decoded ? std::make_shared<const UserCheckoutResult>(std::move(*decoded)) : nullptr;
}

inline std::shared_ptr<const UserCheckoutResult> firePayload(const Json& answer)
{
    auto result = decodePayload(answer);
    Events::fire(EventTypeData::gqlPayload{Result<std::shared_ptr<const UserCheckoutResult>>(result)});
    return result;
}

// The option of that id in a decoded payload, sharing the payload's ownership.
inline std::shared_ptr<const FundingOption> optionOf(const std::shared_ptr<const UserCheckoutResult>& result,
    const std::string& id)
{
    for (const FundingOption& option : result->data().checkoutSession().fundingOptions())
        if (option.id() == id)
            return std::shared_ptr<const FundingOption>(result, &option);
    return nullptr;
}

inline std::vector<std::string> planIds(const std::vector<PlanPtr>& plans)
{
    std::vector<std::string> ids;
    for (const PlanPtr& plan : plans)
        ids.push_back(plan && plan->id() ? *plan->id() : "nil");
    return ids;
}

inline std::optional<std::string> recordedPlanId()
{
    const auto& selections = State::shared()->mutationState();
    return selections && selections->selectedPlan() ? selections->selectedPlan()->id() : std::nullopt;
}

// An empty bus, a fresh session state (its mutation state hears the payload first), the models' own
// session reader, the bundled strings, a 390x844 screen and virtual time.
class SplitBalanceSession : public ::testing::Test {
protected:
    void SetUp() override
    {
        Appearance::set(InterfaceStyle::light);
        L10n::resetTable();
        Events::resetForConfiguration();
        SessionReader::install(nullptr);
        State::shared()->reset();
        pumpEvents();
    }

    void TearDown() override
    {
        Events::resetForConfiguration();
        State::shared()->reset();
        Appearance::reset();
        pumpEvents();
    }

    VirtualClock clock;
};

} // namespace molvan::test
