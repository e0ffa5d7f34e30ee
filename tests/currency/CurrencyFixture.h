#pragma once

#include "events/Events.h"
#include "lifecycle/GraphQLMutationState.h"
#include "lifecycle/State.h"
#include "models/payload/UserCheckoutResult.h"
#include "platform/json/Document.h"
#include "platform/ui/Screen.h"
#include "ui/foundation/Colors.h"
#include "ui/funding/FIModel.h"
#include "ui/paysheet/Paysheet.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

namespace molvan::test {

// A fresh bus, session state and page registry for each test, on the 390-point screen; payloads come
// from the sandbox's own fixture files.
class CurrencyFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        Events::resetForConfiguration();
        Paysheet::dropShared();
        State::shared()->reset();
    }
    void TearDown() override
    {
        Paysheet::dropShared();
        Events::resetForConfiguration();
        State::shared()->reset();
        Appearance::reset();
        ui::Screen::reset();
    }

    [[nodiscard]] static std::shared_ptr<const UserCheckoutResult> payload(const std::string& fixture)
    {
        std::ifstream in(std::string(MOLVAN_SANDBOX_FIXTURE_DIR) + "/" + fixture + ".json");
        std::stringstream buffer;
        buffer << in.rdbuf();
        auto decoded = json::Document::decode<UserCheckoutResult>(buffer.str());
        EXPECT_TRUE(decoded) << fixture << ": " << (decoded ? "" : decoded.error()->description());
        return decoded ? std::make_shared<const UserCheckoutResult>(std::move(*decoded)) : nullptr;
    }

    // The payload fired as the engine fires it; returns it.
    std::shared_ptr<const UserCheckoutResult> firePayload(const std::string& fixture)
    {
        auto result = payload(fixture);
        Events::fire(EventTypeData::gqlPayload{.result = result});
        m_payload = result;
        return result;
    }

    // The carousel card of the last payload's funding option at `index`, as the carousel makes it.
    [[nodiscard]] std::shared_ptr<FIModel> card(std::size_t index) const
    {
        const auto& session = m_payload->data().checkoutSession();
        const auto& option = session.fundingOptions().at(index);
        std::optional<CartIntent> intent = CartIntent::none;
        if (session.cart()) {
            if (auto parsed = rawValues(CartIntent{}).fromRaw(session.cart()->intent()))
                intent = *parsed;
        }
        return std::make_shared<FIModel>(QImage(), intent, false, true, std::make_shared<FundingOption>(option),
            ButtonStateKey::continue_);
    }

    void select(std::size_t index) { Events::fire(EventTypeData::FISelected{.index = int(index), .model = card(index)}); }

    // What the approval would carry: "MOLVAN", "VENDOR" or "" for none.
    [[nodiscard]] static std::string recorded()
    {
        const auto& type = State::shared()->mutationState()->currencyConversion();
        return type ? std::string(rawValue(*type)) : std::string();
    }

    std::shared_ptr<const UserCheckoutResult> m_payload;
};

} // namespace molvan::test
