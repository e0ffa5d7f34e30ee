// The pure parts of the HTTP layer: header lists, URL and redirect rules, trace texts, error texts.
#include "platform/http/HttpError.h"
#include "platform/http/HttpHeaders.h"
#include "platform/http/HttpPolicy.h"
#include "platform/http/HttpTrace.h"

#include <gtest/gtest.h>

using namespace molvan;
using namespace molvan::http;

namespace {

QUrl strict(const char* text)
{
    return QUrl(QString::fromUtf8(text), QUrl::StrictMode);
}

} // namespace

TEST(HttpHeaders, KeepNamesAsWrittenAndLookUpWithOrWithoutCase)
{
    HttpHeaders headers{{"Molvan-Debug-Id", "d1"}, {"x-molvan-internal-euat", ""}, {"Accept", "text/plain"}};
    headers.set("accept", "application/json"); // replaces in place, new spelling

    ASSERT_EQ(headers.size(), 3u);
    EXPECT_EQ(headers.fields()[2], (HttpHeaders::Field{"accept", "application/json"}));
    EXPECT_EQ(headers.value("ACCEPT"), "application/json");
    EXPECT_EQ(headers.exactValue("Molvan-Debug-Id"), "d1");
    EXPECT_EQ(headers.exactValue("molvan-debug-id"), std::nullopt);
    EXPECT_EQ(headers.value("molvan-debug-id"), "d1");
    // An empty value is a value, not an absence.
    EXPECT_EQ(headers.exactValue("x-molvan-internal-euat"), "");
    EXPECT_TRUE(headers.contains("X-MOLVAN-INTERNAL-EUAT"));
}

TEST(HttpHeaders, SetAddAppendAndRemove)
{
    HttpHeaders headers;
    headers.append("Set-Cookie", "a=1");
    headers.append("set-cookie", "b=2");
    headers.add("Vary", "Accept");
    headers.add("vary", "Origin");
    EXPECT_EQ(headers.size(), 3u);
    EXPECT_EQ(headers.value("VARY"), "Accept, Origin");
    EXPECT_EQ(headers.value("set-cookie"), "a=1"); // the first of the duplicates

    headers.set("SET-COOKIE", "c=3"); // every spelling goes, one field stays at the first place
    ASSERT_EQ(headers.size(), 2u);
    EXPECT_EQ(headers.fields()[0], (HttpHeaders::Field{"SET-COOKIE", "c=3"}));

    headers.remove("vary");
    EXPECT_FALSE(headers.contains("Vary"));
    EXPECT_EQ(headers.size(), 1u);
}

TEST(HttpPolicy, AllowsHttpsAndLoopbackHttpOnly)
{
    struct Case {
        const char* url;
        bool allowed;
    };
    const Case cases[] = {
        {"https://example.com/", true},
        {"https://example.com:8443/graphql?x=1", true},
        {"http://127.0.0.1:8080/", true},
        {"http://127.5.6.7/", true},
        {"http://[::1]:9000/", true},
        {"http://localhost:1/", true},
        {"http://LOCALHOST/", true},
        {"http://example.com/", false},
        {"http://128.0.0.1/", false},
        {"http://10.0.0.1/", false},
        {"http://[::2]/", false},
        {"http://localhost.example.com/", false},
        {"http://127.0.0.1.example.com/", false},
        {"ftp://127.0.0.1/file", false},
        {"file:///etc/passwd", false},
        {"data:text/plain,hello", false},
        {"qrc:/index.html", false},
        {"javascript:alert(1)", false},
        {"https:///no-host", false},
        {"//example.com/no-scheme", false},
        {"http://exa mple.com/", false}, // does not parse
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(!HttpPolicy::refusalOf(strict(c.url)).has_value(), c.allowed);
    }
}

TEST(HttpPolicy, SameOriginComparesSchemeHostAndEffectivePort)
{
    struct Case {
        const char* a;
        const char* b;
        bool same;
    };
    const Case cases[] = {
        {"https://a.example/x", "https://a.example:443/y?z", true},
        {"https://A.EXAMPLE/", "https://a.example/", true},
        {"http://127.0.0.1:80/", "http://127.0.0.1/", true},
        {"http://a.example/", "https://a.example/", false},
        {"https://a.example:8443/", "https://a.example/", false},
        {"https://a.example/", "https://b.example/", false},
        {"http://127.0.0.1:1000/", "http://127.0.0.1:1001/", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
        EXPECT_EQ(HttpPolicy::sameOrigin(strict(c.a), strict(c.b)), c.same);
    }
}

TEST(HttpPolicy, RedirectRules)
{
    struct Case {
        const char* name;
        const char* first;
        const char* from;
        const char* to;
        bool token;
        int hop;
        bool allowed;
    };
    const Case cases[] = {
        {"plain, elsewhere", "https://a.example/", "https://a.example/", "https://b.example/x", false, 1, true},
        {"token, same origin", "https://a.example/", "https://a.example/", "https://a.example/next", true, 1, true},
        {"token, other host", "https://a.example/", "https://a.example/", "https://b.example/", true, 1, false},
        {"token, other port", "http://127.0.0.1:1/", "http://127.0.0.1:1/", "http://127.0.0.1:2/", true, 1, false},
        {"token, back home after leaving", "https://a.example/", "https://b.example/", "https://a.example/", true, 2, true},
        {"token, judged by the first origin", "https://a.example/", "https://a.example/", "https://b.example/", true, 2,
         false},
        {"https to http, even on loopback", "https://localhost/", "https://localhost/", "http://localhost/", false, 1,
         false},
        {"http to https", "http://127.0.0.1/", "http://127.0.0.1/", "https://a.example/", false, 1, true},
        {"to plain http elsewhere", "http://127.0.0.1/", "http://127.0.0.1/", "http://10.0.0.1/", false, 1, false},
        {"to a file", "https://a.example/", "https://a.example/", "file:///etc/passwd", false, 1, false},
        {"the last allowed hop", "https://a.example/", "https://a.example/", "https://a.example/", false, 5, true},
        {"one hop too many", "https://a.example/", "https://a.example/", "https://a.example/", false, 6, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto refusal = HttpPolicy::redirectRefusal(strict(c.first), strict(c.from), strict(c.to), c.token, c.hop, 5);
        EXPECT_EQ(!refusal.has_value(), c.allowed) << refusal.value_or("");
    }
}

TEST(HttpTrace, SafeUrlDropsCredentialsAndFragmentAndRedactsQueryValues)
{
    struct Case {
        const char* url;
        const char* safe;
    };
    const Case cases[] = {
        {"https://host.example/graphql", "https://host.example/graphql"},
        {"https://user:pw@host.example:8443/p?auth=SECRET&x=1#euat=TOKEN",
         "https://host.example:8443/p?auth=<redacted>&x=<redacted>"},
        {"https://host.example/p?flag&empty=", "https://host.example/p?flag&empty=<redacted>"},
        {"https://host.example/has space", "https://host.example/has%20space"},
        {"https://host.example/a b?token=tok en", "https://host.example/a%20b?token=<redacted>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(HttpTrace::safeUrl(QUrl(QString::fromUtf8(c.url))), c.safe);
    }
    // A URL that does not parse may hold a token in the part that broke it: nothing of it is shown.
    EXPECT_EQ(HttpTrace::safeUrl(strict("https://host.example/p?token=a b")), "<invalid URL>");
}

TEST(HttpTrace, DescribeRedactsNamedHeadersAndNeverShowsTheBody)
{
    HttpRequest request{.method = "POST",
                        .url = strict("https://host.example/graphql?auth=ID-TOKEN"),
                        .headers = {{"Accept", "application/json"},
                                    {"x-molvan-internal-euat", "ACCESS-TOKEN"},
                                    {"Authorization", "Bearer BEARER-TOKEN"}},
                        .body = R"({"variables":{"token":"PAY-TOKEN"}})"};

    const std::string trace = HttpTrace::describe(request, {"X-Molvan-Internal-Euat", "authorization"});

    EXPECT_EQ(trace, "POST https://host.example/graphql?auth=<redacted>\n"
                     "Accept: application/json\n"
                     "x-molvan-internal-euat: <redacted>\n"
                     "Authorization: <redacted>\n"
                     "Body: 35 bytes");
    for (const char* secret : {"ID-TOKEN", "ACCESS-TOKEN", "BEARER-TOKEN", "PAY-TOKEN"})
        EXPECT_EQ(trace.find(secret), std::string::npos) << secret;
}

TEST(HttpError, DescriptionNamesKindAndTargetButNoSecrets)
{
    const HttpError error(HttpErrorKind::timedOut, "nothing arrived for 200 ms", "GET",
                          strict("https://user:pw@host.example/path?auth=SECRET#euat=TOKEN"));
    EXPECT_EQ(error.description(), "The request timed out: nothing arrived for 200 ms (GET https://host.example/path)");
    EXPECT_EQ(error.domain(), "HttpError");
    EXPECT_EQ(error.kind(), HttpErrorKind::timedOut);

    const HttpError unparseable(HttpErrorKind::invalidRequest, "the URL cannot be parsed", "GET",
                                strict("https://host.example/?token=a b"));
    EXPECT_EQ(unparseable.description().find("a b"), std::string::npos);
}
