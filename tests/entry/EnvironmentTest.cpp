#include "config/Environment.h"
#include "config/WebRoute.h"
#include "lifecycle/steps/startup/InitializeFirebaseStep.h"
#include "platform/http/HttpPolicy.h"
#include "platform/url/UrlPolicy.h"

#include <gtest/gtest.h>

namespace molvan {
namespace {

// Leaves the custom environment unset for the next test.
class EnvironmentTest : public ::testing::Test {
protected:
    void TearDown() override { ASSERT_TRUE(environment::setCustomURLs("", "")); }
};

TEST_F(EnvironmentTest, CasesNamesAndHostsComeFromOneTable)
{
    struct Row {
        Environment e;
        int raw;
        const char* name;
        const char* web;
        const char* api;
    };
    const Row rows[] = {
        {Environment::live, 0, "live", "https://www.molvan.com", "https://api.molvan.com"},
        {Environment::sandbox, 1, "sandbox", "https://www.sandbox.molvan.com", "https://api.sandbox.molvan.com"},
        {Environment::stage, 2, "stage", "https://www.stage.qa.molvan.com", "https://api-m.molvan.com"},
        {Environment::custom, 3, "custom", "", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(environment::fromRaw(row.raw), row.e);
        EXPECT_EQ(environment::rawValue(row.e), row.raw);
        EXPECT_EQ(environment::name(row.e), row.name);
        EXPECT_EQ(environment::baseURL(row.e), row.web);
        EXPECT_EQ(environment::apiURL(row.e), row.api);
    }
    EXPECT_EQ(environment::fromRaw(4), std::nullopt);
    EXPECT_EQ(environment::fromRaw(-1), std::nullopt);
    EXPECT_EQ(environment::redirectFromRaw("zeverovu://molvanxo"), environment::Redirect::molvanxo);
    EXPECT_EQ(environment::redirectFromRaw("ZEVEROVU://molvanxo"), std::nullopt);
}

TEST_F(EnvironmentTest, PathURLsOnTheWebHost)
{
    auto graphql = environment::url(Environment::sandbox, "/graphql");
    ASSERT_TRUE(graphql);
    EXPECT_EQ(graphql->toString(QUrl::FullyEncoded), "https://www.sandbox.molvan.com/graphql");

    std::map<std::string, std::optional<std::string>> query = {{"flag", std::nullopt}, {"q", "a b"}};
    auto withQuery = environment::url(Environment::live, "/kelvorstad/logger/api/logger", query);
    ASSERT_TRUE(withQuery);
    EXPECT_EQ(withQuery->toString(QUrl::FullyEncoded), "https://www.molvan.com/kelvorstad/logger/api/logger?flag&q=a%20b");

    EXPECT_EQ(environment::url(Environment::custom), std::nullopt);
    EXPECT_EQ(environment::url(Environment::custom, "/graphql"), std::nullopt);
}

TEST_F(EnvironmentTest, CustomTakesItsURLsFromTheSettingsAndRefusesUnsafeOnes)
{
    ASSERT_TRUE(environment::setCustomURLs("http://127.0.0.1:8123/", "http://127.0.0.1:8124"));
    EXPECT_EQ(environment::baseURL(Environment::custom), "http://127.0.0.1:8123");
    EXPECT_EQ(environment::apiURL(Environment::custom), "http://127.0.0.1:8124");
    auto graphql = environment::url(Environment::custom, "/graphql");
    ASSERT_TRUE(graphql);
    EXPECT_EQ(graphql->toString(), "http://127.0.0.1:8123/graphql");

    // Refused settings leave the previous ones in place.
    for (const char* bad : {"http://shop.example", "file:///etc", "https://host/path", "javascript:alert(1)",
                            "https://user:pw@host", "not a url"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(environment::setCustomURLs(bad, ""));
        EXPECT_EQ(environment::baseURL(Environment::custom), "http://127.0.0.1:8123");
    }
    EXPECT_TRUE(environment::setCustomURLs("https://checkout.merchant.example:8443", ""));
}

// The custom settings, the web button's page address and every request are held to the one rule, and a
// refused setting says why.
TEST_F(EnvironmentTest, OneLoopbackRuleForSettingsPagesAndRequests)
{
    struct Case {
        const char* base;
        bool allowed;
        const char* why; // part of the refusal, for the refused ones
    };
    const Case cases[] = {
        {"https://checkout.merchant.example", true, ""},
        {"http://127.0.0.1:8080", true, ""},
        {"http://127.5.6.7", true, ""},
        {"http://localhost:9000", true, ""},
        {"http://[::1]:9000", true, ""},
        {"http://127.evil.example.com", false, "plain http is allowed to this machine only"},
        {"http://127.0.0.1.example.test", false, "plain http is allowed to this machine only"},
        {"http://localhost.example.test", false, "plain http is allowed to this machine only"},
        {"http://shop.example", false, "plain http is allowed to this machine only"},
        {"ftp://127.0.0.1", false, "the scheme \"ftp\" is not allowed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.base);
        const QUrl url(QString::fromLatin1(c.base), QUrl::StrictMode);
        EXPECT_EQ(url::UrlPolicy::isAllowedRemote(url), c.allowed);
        EXPECT_EQ(!http::HttpPolicy::refusalOf(url), c.allowed);
        EXPECT_EQ(InitializeFirebaseStep::fallbackPage(std::string(c.base) + "/cart").has_value(), c.allowed);

        const auto set = environment::setCustomURLs(c.base, "");
        EXPECT_EQ(set.has_value(), c.allowed);
        if (!set) {
            EXPECT_NE(set.error().find("the custom web URL is refused: "), std::string::npos) << set.error();
            EXPECT_NE(set.error().find(c.why), std::string::npos) << set.error();
        }
    }
    const auto withPath = environment::setCustomURLs("", "https://api.example/graphql?key=1");
    ASSERT_FALSE(withPath);
    EXPECT_EQ(withPath.error(), "the custom API URL is refused: give a scheme, a host and a port only (no path, "
                                "query, fragment or user)");
}

TEST_F(EnvironmentTest, WebRouteAddressesForEveryRouteEnvironmentAndTokenShape)
{
    // A "+" in the pay token stays "+" in the query.
    const std::string query = "?token=EC-1+2&redirect_uri=zeverovu://molvanxo&inapp_xo=1";
    const std::string fallbackQuery = query + "&fundingSource=molvan&trelisJS=true&useraction=commit";
    const std::string addCard = "#/checkout/review/sidebar/sidebarAddCard/addCardFlow/addCard";
    const std::string addShipping = "#/checkout/review/sidebar/addShipping";
    struct Case {
        const char* label;
        WebRoute route;
        std::string token;
        std::string text;
        std::string url;
    };
    const Case cases[] = {
        {"fallback", WebRoute::fallback(FallbackType::unsupportedFlow), "tok",
         "/checkoutnow" + fallbackQuery + "&euat=1#tok", "/checkoutnow" + fallbackQuery + "&euat=1#tok"},
        {"fallback, empty token", WebRoute::fallback(FallbackType::eligibilityFailure), "",
         "/checkoutnow" + fallbackQuery + "&euat=1#", "/checkoutnow" + fallbackQuery + "&euat=1#"},
        // A token that cannot stand in a URL: the URL is the page alone, the text keeps the raw token.
        {"fallback, token with a space", WebRoute::fallback(FallbackType::unsupportedFlow), "a b",
         "/checkoutnow" + fallbackQuery + "&euat=1#a b", "/checkoutnow" + fallbackQuery},
        {"add card", WebRoute::addCard(), "tok", "/checkoutnow" + query + addCard, "/checkoutnow" + query + addCard},
        {"add address", WebRoute::addShippingAddress(), "tok", "/checkoutnow" + query + addShipping,
         "/checkoutnow" + query + addShipping},
        {"payment method rights", WebRoute::paymentMethodRights(), "tok", query, query + "&euat=1#tok"},
    };
    for (Environment e : {Environment::live, Environment::sandbox, Environment::stage}) {
        const std::string base = environment::baseURL(e);
        for (const auto& c : cases) {
            SCOPED_TRACE(environment::name(e) + ": " + c.label);
            const std::string payToken = "EC-1+2";
            auto text = environment::uriString(e, c.route, payToken, c.token);
            auto url = environment::routeURL(e, c.route, payToken, c.token);
            ASSERT_TRUE(text);
            ASSERT_TRUE(url);
            EXPECT_EQ(*text, base + c.text);
            EXPECT_EQ(url->toString(QUrl::FullyEncoded).toStdString(), base + c.url);
        }
    }
}

TEST_F(EnvironmentTest, QueryItemsArePercentEncodedExceptTheQueryCharacters)
{
    EXPECT_EQ(environment::encodeQueryComponent("a b&c=d#e+f/g:h?i"), "a%20b%26c%3Dd%23e+f/g:h?i");
    EXPECT_EQ(environment::encodeQueryComponent("ü"), "%C3%BC");
}

TEST_F(EnvironmentTest, CustomRoutesComeBackUnchangedAndUnsetCustomBuildsNoAddress)
{
    const WebRoute custom = WebRoute::custom(QUrl("https://merchant.example/pay?x=1"));
    for (Environment e : environment::allCases) {
        EXPECT_EQ(environment::routeURL(e, custom, "EC", "tok"), QUrl("https://merchant.example/pay?x=1"));
        EXPECT_EQ(environment::uriString(e, custom, "EC", "tok"), "https://merchant.example/pay?x=1");
    }
    // Without its setting the custom environment has nowhere to send the buyer (and no token leaves).
    EXPECT_EQ(environment::routeURL(Environment::custom, WebRoute::fallback(FallbackType::unsupportedFlow), "EC", "tok"),
              std::nullopt);
    EXPECT_EQ(environment::uriString(Environment::custom, WebRoute::addCard(), "EC", "tok"), std::nullopt);

    ASSERT_TRUE(environment::setCustomURLs("http://127.0.0.1:9000", ""));
    auto url = environment::routeURL(Environment::custom, WebRoute::addCard(), "EC", "tok");
    ASSERT_TRUE(url);
    EXPECT_EQ(url->toString(QUrl::FullyEncoded).toStdString(),
              "http://127.0.0.1:9000/checkoutnow?token=EC&redirect_uri=zeverovu://molvanxo&inapp_xo=1"
              "#/checkout/review/sidebar/sidebarAddCard/addCardFlow/addCard");
}

} // namespace
} // namespace molvan
