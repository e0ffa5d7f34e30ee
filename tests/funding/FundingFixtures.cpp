#include "FundingFixtures.h"

#include "lifecycle/State.h"
#include "platform/json/Document.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace molvan::test {

std::shared_ptr<const UserCheckoutResult> fixturePayload(const std::string& fixture, const std::string& base,
    const std::function<void(nlohmann::json&)>& edit)
{
    std::ifstream file(std::string(MOLVAN_SANDBOX_FIXTURE_DIR) + "/" + fixture + ".json");
    std::stringstream text;
    text << file.rdbuf();
    std::string body = text.str();
    for (auto at = body.find("{{sandbox}}"); at != std::string::npos; at = body.find("{{sandbox}}", at))
        body.replace(at, 11, base);
    nlohmann::json json = nlohmann::json::parse(body);
    json.erase("sandbox");
    if (edit)
        edit(json["data"]["checkoutSession"]);
    auto decoded = json::Document::decode<UserCheckoutResult>(json.dump());
    EXPECT_TRUE(decoded.has_value()) << (decoded ? "" : decoded.error()->description());
    if (!decoded)
        return nullptr;
    return std::make_shared<const UserCheckoutResult>(std::move(*decoded));
}

void firePayload(const std::string& fixture, const std::string& base, const std::function<void(nlohmann::json&)>& edit)
{
    Events::fire(EventTypeData::gqlPayload{.result = fixturePayload(fixture, base, edit)});
}

void resetBus()
{
    Events::resetForConfiguration();
    State::shared()->reset();
}

} // namespace molvan::test
