#include "platform/url/PercentEncoding.h"
#include "platform/url/QueryItem.h"
#include "platform/url/Url.h"
#include "platform/url/UrlPolicy.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using namespace molvan;
using url::QueryItem;
using url::QueryItems;

namespace {

TEST(Url, AcceptsUrlsAndRelativeReferencesInStrictSyntax)
{
    const char* accepted[] = {
        "https://example.test/a/b?c=d&e#f",
        "HTTPS://Example.TEST",
        "zeverovu://molvanxo",
        "zeverovu://molvanxo?token=EC-1&return_uri",
        "http://127.0.0.1:8080/graphql",
        "https://[::1]:8443/",
        "https://user:secret@example.test/",
        "mailto:a@example.test",
        "https://example.test/%20x+y",
        "https://example.test/a?b=c+d%2B#/checkout/review/sidebar/addShipping",
        "#/checkout/review",
        "/checkoutnow",
        "relative/path",
        "?token=1",
        "//example.test/x",
        "a:b/c",
    };
    for (const char* text : accepted) {
        auto parsed = url::Url::parse(text);
        ASSERT_TRUE(parsed.has_value()) << text;
        EXPECT_EQ(parsed->text(), text);
        EXPECT_EQ(parsed->components().text(), text) << "the parts rebuild the text";
    }
}

TEST(Url, RefusesWhatIsNotStrictlyAUrl)
{
    const std::string refused[] = {
        "",
        " ",
        " https://example.test",
        "https://example.test ",
        "https://exa mple.test/",
        "https://example.test/a b",
        "https://example.test/\xc3\xa9",
        "https://example.test/\n",
        "https://example.test/%zz",
        "https://example.test/%2",
        "https://example.test/a%",
        "https://example.test:99999/",
        "https://example.test:/",
        "https://example.test:8x/",
        "https://a@b@example.test/",
        "https://[::1/",
        "https://[zz]/",
        "https://example.test/<script>",
        "https://example.test/{x}",
        "https://example.test/a|b",
        "https://example.test/a\\b",
        "https://example.test/a\"b",
        "https://example.test/#a#b",
        "1a:b",
        "a b:c",
        "token=EC-1&euat=1#has space",
    };
    for (const auto& text : refused)
        EXPECT_FALSE(url::Url::parse(text).has_value()) << text;
}

TEST(Url, ExposesItsParts)
{
    auto u = url::Url::parse("HTTPS://Us%20er:pw@Example.TEST:8443/a/b%2F?x=1&y#top");
    ASSERT_TRUE(u.has_value());
    EXPECT_EQ(u->scheme(), "https");
    EXPECT_EQ(u->host(), "example.test");
    EXPECT_EQ(u->port(), 8443);
    EXPECT_EQ(u->path(), "/a/b%2F");
    EXPECT_EQ(u->query(), "x=1&y");
    EXPECT_EQ(u->fragment(), "top");
    EXPECT_EQ(u->components().user, "Us%20er");
    EXPECT_EQ(u->components().password, "pw");
    EXPECT_FALSE(u->isRelative());

    auto bare = url::Url::parse("https://example.test");
    ASSERT_TRUE(bare.has_value());
    EXPECT_EQ(bare->path(), "");
    EXPECT_EQ(bare->query(), std::nullopt);
    EXPECT_EQ(bare->queryItems(), std::nullopt);
    EXPECT_EQ(bare->fragment(), std::nullopt);
    EXPECT_EQ(bare->port(), std::nullopt);

    auto anchor = url::Url::parse("#x");
    ASSERT_TRUE(anchor.has_value());
    EXPECT_TRUE(anchor->isRelative());
    EXPECT_EQ(anchor->host(), "");
}

TEST(QueryItems, KeepAnItemWithoutEqualsApartFromAnEmptyValue)
{
    struct Case {
        const char* query;
        std::optional<QueryItems> items;
    };
    const Case cases[] = {
        {"return_uri", QueryItems{{"return_uri", std::nullopt}}},
        {"return_uri=", QueryItems{{"return_uri", ""}}},
        {"a=1&b&c=", QueryItems{{"a", "1"}, {"b", std::nullopt}, {"c", ""}}},
        {"a=1=2", QueryItems{{"a", "1=2"}}},
        {"a=b+c", QueryItems{{"a", "b+c"}}},
        {"a=b%2Bc%20d", QueryItems{{"a", "b+c d"}}},
        {"a%3Db=c%26d", QueryItems{{"a=b", "c&d"}}},
        {"n=%C3%A9", QueryItems{{"n", "\xc3\xa9"}}},
        {"a&&b", QueryItems{{"a", std::nullopt}, {"", std::nullopt}, {"b", std::nullopt}}},
        {"=v", QueryItems{{"", "v"}}},
        {"", QueryItems{}},
        {"a=%zz", std::nullopt},
        {"a%=1", std::nullopt},
        {"a=%FF", std::nullopt},
        {"a=%C3", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(url::parseQuery(c.query), c.items) << c.query;
}

TEST(QueryItems, FirstItemMatchesTheExactNameAndTheFirstOccurrence)
{
    auto u = url::Url::parse("zeverovu://molvanxo?token=EC-1&payerid=x&PayerID=P&token=EC-2&return_uri");
    ASSERT_TRUE(u.has_value());
    EXPECT_EQ(u->queryItem("token"), (QueryItem{"token", "EC-1"}));
    EXPECT_EQ(u->queryItem("PayerID"), (QueryItem{"PayerID", "P"}));
    EXPECT_EQ(u->queryItem("return_uri"), (QueryItem{"return_uri", std::nullopt}));
    EXPECT_EQ(u->queryItem("paymentId"), std::nullopt);
    EXPECT_EQ(u->queryItem("TOKEN"), std::nullopt);
}

TEST(PercentEncoding, DecodingFailsOnBadEscapesAndBadUtf8)
{
    struct Case {
        const char* text;
        std::optional<std::string> decoded;
    };
    const Case cases[] = {
        {"", ""},
        {"plain", "plain"},
        {"a%20b+c", "a b+c"},
        {"%2b%2B", "++"},
        {"https%3A%2F%2Fexample.test%2Fp%3Fq%3D1", "https://example.test/p?q=1"},
        {"%E2%82%AC", "\xe2\x82\xac"},
        {"\xe2\x82\xac", "\xe2\x82\xac"},
        {"100%", std::nullopt},
        {"%2", std::nullopt},
        {"%g0", std::nullopt},
        {"%%41", std::nullopt},
        {"%FF", std::nullopt},
        {"%C0%AF", std::nullopt},       // overlong "/"
        {"%ED%A0%80", std::nullopt},    // a surrogate
        {"%F4%90%80%80", std::nullopt}, // past U+10FFFF
        {"\xff", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(url::percentDecode(c.text), c.decoded) << c.text;
}

TEST(UrlComponents, BuildsQueriesThatReadBackAsWritten)
{
    url::UrlComponents parts;
    parts.scheme = "https";
    parts.host = "www.example.test";
    parts.path = "/checkoutnow";
    parts.setQueryItems({{"token", "EC-1+2"}, {"redirect_uri", "zeverovu://molvanxo"}, {"inapp_xo", "1"}});
    auto built = parts.url();
    ASSERT_TRUE(built.has_value());
    EXPECT_EQ(built->text(), "https://www.example.test/checkoutnow?token=EC-1+2&redirect_uri=zeverovu://molvanxo&inapp_xo=1");

    const QueryItems awkward{
        {"a b", "c d"},
        {"x&y", "1&2"},
        {"k=v", "v=w"},
        {"hash#", "#frag"},
        {"pct%", "100%"},
        {"plus+", "+1"},
        {"utf8", "\xc3\xa9\xe2\x82\xac"},
        {"bare", std::nullopt},
        {"empty", ""},
        {"", ""},
    };
    parts.setQueryItems(awkward);
    auto round = parts.url();
    ASSERT_TRUE(round.has_value()) << parts.text();
    EXPECT_EQ(round->queryItems(), awkward);
    EXPECT_EQ(round->query()->find(' '), std::string::npos);
    EXPECT_EQ(round->fragment(), std::nullopt);

    parts.setQueryItems({});
    EXPECT_EQ(parts.url()->text(), "https://www.example.test/checkoutnow?");
    EXPECT_EQ(parts.url()->queryItems(), QueryItems{});

    EXPECT_EQ(url::encodeQuery({{"a", std::nullopt}, {"b", ""}, {"c", "1"}}), "a&b=&c=1");

    url::UrlComponents bad;
    bad.scheme = "https";
    bad.host = "exa mple.test";
    EXPECT_EQ(bad.url(), std::nullopt);
}

TEST(Url, ResolvesAnAnchorAgainstAPage)
{
    auto page = url::Url::parse("https://www.example.test/checkoutnow?token=EC-1&inapp_xo=1");
    auto anchor = url::Url::parse("#/checkout/review/sidebar/addShipping");
    ASSERT_TRUE(page && anchor);
    auto resolved = page->resolved(*anchor);
    ASSERT_TRUE(resolved.has_value());
    EXPECT_EQ(resolved->text(), "https://www.example.test/checkoutnow?token=EC-1&inapp_xo=1#/checkout/review/sidebar/addShipping");
    EXPECT_EQ(page->resolved(*url::Url::parse("../x"))->text(), "https://www.example.test/x");
}

TEST(UrlPolicy, AllowsHttpsAndLoopbackHttpOnly)
{
    struct Case {
        const char* text;
        bool allowed;
    };
    const Case cases[] = {
        {"https://example.test/image.png", true},
        {"HTTPS://EXAMPLE.TEST", true},
        {"https://user@example.test/", true},
        {"http://127.0.0.1:8080/", true},
        {"http://127.255.3.4/", true},
        {"http://localhost:1234/x", true},
        {"http://LocalHost/", true},
        {"http://[::1]:8443/", true},
        {"http://[0:0:0:0:0:0:0:1]/", true},
        {"http://example.test/", false},
        {"http://128.0.0.1/", false},
        {"http://10.0.0.1/", false},
        {"http://127.0.0.1.example.test/", false},
        {"http://localhost.example.test/", false},
        {"http://0127.0.0.1/", false},
        {"http://127.1/", false},
        {"http://127.0.0.256/", false},
        {"http://[::2]/", false},
        {"https:///path", false},
        {"https:path", false},
        {"//example.test/x", false},
        {"/relative", false},
        {"file:///etc/passwd", false},
        {"file://localhost/etc/passwd", false},
        {"data:text/html,hello", false},
        {"javascript:alert(1)", false},
        {"zeverovu://molvanxo", false},
        {"ftp://example.test/", false},
        {"ws://127.0.0.1/", false},
        {"not a url", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(url::UrlPolicy::isAllowedRemote(c.text), c.allowed) << c.text;
}

} // namespace
