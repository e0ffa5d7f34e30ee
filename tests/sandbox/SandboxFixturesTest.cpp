#include "SandboxClient.h"

using namespace molvan::sandbox;
using namespace molvan::sandbox::test;

namespace {

const Json& session(const Json& answer)
{
    return answer["data"]["checkoutSession"];
}

bool hasConversion(const Json& s)
{
    for (const Json& option : s["fundingOptions"])
        for (const Json& plan : option["allPlans"])
            if (plan.contains("currencyConversion") && plan["currencyConversion"].is_object())
                return true;
    return false;
}

// A fixture as the sandbox answers it to a client of `port`: its picture addresses point there.
Json asAnswered(const Json& fixture, int port)
{
    std::string text = fixture.dump();
    const std::string placeholder = "{{sandbox}}";
    const std::string address = "http://127.0.0.1:" + std::to_string(port);
    for (auto at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, at + address.size()))
        text.replace(at, placeholder.size(), address);
    return Json::parse(text);
}

std::size_t splitPlans(const Json& s)
{
    std::size_t n = 0;
    for (const Json& option : s["fundingOptions"])
        n += option["plans"]["splitPlans"].size();
    return n;
}

struct FixtureCase {
    std::string name;
    std::size_t options;
    std::size_t addresses;
    std::string userAction;
    bool billingAgreement;
    bool threeDSecure;
    bool conversion;
    std::size_t splits;
};

} // namespace

// Each fixture is the checkout its name promises, and the sandbox serves it for the token of that name
// exactly as the file has it (less the sandbox's own hints).
TEST_F(SandboxTest, EachFixtureIsServedForItsTokenAndShowsWhatItsNameSays)
{
    const std::vector<FixtureCase> cases {
        {"plain-card", 2, 1, "CONTINUE", false, false, false, 0},
        {"pay-now", 1, 1, "PAY_NOW", false, false, false, 0},
        {"split-balance", 2, 1, "CONTINUE", false, false, false, 1},
        {"split-two-balances", 3, 1, "CONTINUE", false, false, false, 5},
        {"currency-conversion", 1, 1, "CONTINUE", false, false, true, 0},
        {"currency-cards", 3, 1, "CONTINUE", false, false, true, 0},
        {"currency-order", 3, 1, "CONTINUE", false, false, true, 0},
        {"currency-authorize", 2, 1, "CONTINUE", false, false, true, 0},
        {"currency-bad-input", 3, 1, "CONTINUE", false, false, true, 0},
        {"two-addresses", 1, 2, "CONTINUE", false, false, false, 0},
        {"nine-addresses", 1, 9, "CONTINUE", false, false, false, 0},
        {"billing-agreement", 1, 1, "CONTINUE", true, false, false, 0},
        {"no-funding-instrument", 0, 1, "CONTINUE", false, false, false, 0},
        {"three-d-secure", 1, 1, "CONTINUE", false, true, false, 0},
        {"carousel-cards", 7, 1, "CONTINUE", false, false, true, 0},
        {"one-address", 1, 1, "CONTINUE", false, false, false, 0},
        {"no-address-hidden-shipping", 1, 0, "CONTINUE", false, false, false, 0},
        {"long-name-address", 1, 2, "CONTINUE", false, false, false, 0},
        {"cart-one-item", 1, 2, "PAY_NOW", false, false, false, 0},
        {"cart-twelve-items", 1, 2, "PAY_NOW", false, false, false, 0},
        {"whole-checkout", 2, 2, "PAY_NOW", false, false, true, 2},
    };
    ASSERT_EQ(server->state().fixtures().names().size(), cases.size());
    for (const FixtureCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Json answer = postJson(graphqlBody(kPayloadQuery, {{"token", c.name + ":t1"}}));
        const Fixture* fixture = server->state().fixtures().find(c.name);
        ASSERT_NE(fixture, nullptr);
        // Picture addresses are written against the sandbox and answered with the address it listens on.
        std::string expected = fixture->payload.dump();
        const std::string base = "http://127.0.0.1:" + std::to_string(server->port());
        for (auto at = expected.find("{{sandbox}}"); at != std::string::npos; at = expected.find("{{sandbox}}", at))
            expected.replace(at, std::string("{{sandbox}}").size(), base);
        EXPECT_EQ(answer, Json::parse(expected));
        EXPECT_FALSE(answer.contains("sandbox"));
        EXPECT_TRUE(answer["extensions"]["correlationId"].is_string());
        const Json& s = session(answer);
        EXPECT_EQ(s["fundingOptions"].size(), c.options);
        EXPECT_EQ(s["shippingAddresses"].size(), c.addresses);
        EXPECT_EQ(s["userAction"], c.userAction);
        EXPECT_EQ(s["flags"]["isBillingAgreement"], c.billingAgreement);
        EXPECT_EQ(s["paymentContingencies"].is_object() && s["paymentContingencies"]["threeDomainSecure"].is_object(),
            c.threeDSecure);
        EXPECT_EQ(hasConversion(s), c.conversion);
        EXPECT_EQ(splitPlans(s), c.splits);
        EXPECT_FALSE(fixture->description.empty());
    }
}

TEST_F(SandboxTest, AnUnknownTokenGetsTheDefaultFixtureWhichCanBeChanged)
{
    Json answer = postJson(graphqlBody(kPayloadQuery, {{"token", "EC-UNKNOWN"}}));
    EXPECT_EQ(answer["extensions"], server->state().fixtures().find("plain-card")->payload["extensions"]);
    EXPECT_EQ(session(answer), session(asAnswered(server->state().fixtures().find("plain-card")->payload, server->port())));

    auto res = client->Post("/__sandbox/fixture", R"({"name":"pay-now"})", "application/json");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    answer = postJson(graphqlBody(kPayloadQuery, {{"token", "EC-UNKNOWN"}}));
    EXPECT_EQ(session(answer)["userAction"], "PAY_NOW");

    res = client->Post("/__sandbox/fixture", R"({"name":"no-such-fixture"})", "application/json");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 404);
}

TEST(SandboxStart, RefusesNonLoopbackHostsAndMissingFixtures)
{
    SandboxOptions wide;
    wide.host = "0.0.0.0";
    EXPECT_FALSE(SandboxServer::start(wide));

    SandboxOptions missing;
    missing.defaultFixture = "no-such-fixture";
    auto started = SandboxServer::start(missing);
    ASSERT_FALSE(started);
    EXPECT_NE(started.error().find("no-such-fixture"), std::string::npos);

    SandboxOptions noFolder;
    noFolder.fixtureDir = "/nonexistent/fixtures";
    EXPECT_FALSE(SandboxServer::start(noFolder));
}
