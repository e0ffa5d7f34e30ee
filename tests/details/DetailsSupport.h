#pragma once
// Payloads and pages for the tests of the checkout details: sandbox fixtures decoded (and patched) as
// the checkout decodes them, fired on the bus, and stand-in pages so presentPage lands somewhere.
#include "events/Events.h"
#include "models/payload/UserCheckoutResult.h"
#include "ui/paysheet/Paysheet.h"
#include "ui/paysheet/PaysheetPage.h"

#include "support/VirtualClock.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace molvan::test {

using Json = nlohmann::json;

// The fixture's GraphQL answer as JSON.
[[nodiscard]] Json fixtureJson(const std::string& name);
// Decoded; `patch` may change the JSON first (it gets the whole answer).
[[nodiscard]] std::shared_ptr<const UserCheckoutResult> payload(const std::string& fixture,
    const std::function<void(Json&)>& patch = {});
// Fires it as a successful gqlPayload.
std::shared_ptr<const UserCheckoutResult> firePayload(const std::string& fixture, const std::function<void(Json&)>& patch = {});
// The session part of an answer.
[[nodiscard]] inline Json& session(Json& answer) { return answer["data"]["checkoutSession"]; }

// A page that is only its id.
class StubPage final : public PaysheetPage {
public:
    explicit StubPage(QString id) : m_id(std::move(id)) {}
    [[nodiscard]] QString staticId() const override { return m_id; }

private:
    QString m_id;
};

// A fresh bus and page registry with the four pages the details views go to.
class DetailsTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    [[nodiscard]] static QString currentPage() { return Paysheet::shared().currentPage()->id(); }

    VirtualClock clock;
};

} // namespace molvan::test
