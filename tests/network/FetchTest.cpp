#include "ScriptedTransport.h"
#include "support/Pump.h"

#include "network/Fetch.h"
#include "network/FetchError.h"
#include "network/HTTPHeaderMap.h"
#include "platform/http/HttpError.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <atomic>

using namespace molvan;
using namespace molvan::test;

namespace {

struct Got {
    std::optional<std::string> bytes;
    std::optional<http::HttpResponse> response;
    ErrorPtr error;
    bool onMain = false;
};

const FetchError* asFetchError(const ErrorPtr& e)
{
    return dynamic_cast<const FetchError*>(e.get());
}

std::optional<Got> fetchAndWait(const std::string& url, std::optional<FetchParameters> params = std::nullopt,
    std::optional<HTTPHeaders> headers = std::nullopt, const dispatch::Queue& fetchQueue = dispatch::Queue::main(),
    const dispatch::Queue* completionQueue = &dispatch::Queue::main())
{
    auto got = std::make_shared<std::optional<Got>>();
    auto done = std::make_shared<std::atomic<bool>>(false);
    fetch(url, "GET", std::move(params), std::move(headers), std::nullopt, fetchQueue, completionQueue,
        [got, done](std::optional<std::string> bytes, std::optional<http::HttpResponse> response, ErrorPtr error) {
            *got = Got {std::move(bytes), std::move(response), std::move(error), dispatch::isMainThread()};
            *done = true;
        });
    EXPECT_TRUE(pumpUntil([&] { return done->load(); }));
    return *got;
}

} // namespace

TEST(Fetch, ParametersAreEncodedSoTheyCannotChangeTheQuery)
{
    struct Case {
        std::string url;
        std::optional<FetchParameters> params;
        std::string sentQuery;
    };
    const std::vector<Case> cases {
        {"https://api.example/x", FetchParameters {{"q", "a+b c"}}, "q=a%2Bb%20c"},
        {"https://api.example/x", FetchParameters {{"q", "1&admin=true#f"}}, "q=1%26admin%3Dtrue%23f"},
        {"https://api.example/x?keep=1", FetchParameters {}, "keep=1"},
        {"https://api.example/x?keep=1", std::nullopt, "keep=1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        ScriptedTransport transport;
        transport.answer(answerWith(200, "ok"));
        auto got = fetchAndWait(c.url, c.params);
        ASSERT_TRUE(got);
        EXPECT_EQ(got->bytes, "ok");
        ASSERT_EQ(transport.sent().size(), 1u);
        EXPECT_EQ(transport.sent()[0].url.query(QUrl::FullyEncoded).toStdString(), c.sentQuery);
        EXPECT_EQ(transport.sent()[0].method, "GET");
        EXPECT_EQ(transport.sent()[0].timeout, platform::seconds(60));
    }
}

TEST(Fetch, AnUnusableURLFailsOnTheFetchQueueBeforeAnythingIsSent)
{
    for (const char* url : {"https://exa mple.com/", "no scheme here", ""}) {
        SCOPED_TRACE(url);
        ScriptedTransport transport;
        auto got = fetchAndWait(url, std::nullopt, std::nullopt, dispatch::Queue::global(dispatch::Qos::userInitiated),
            &dispatch::Queue::main());
        ASSERT_TRUE(got);
        ASSERT_TRUE(asFetchError(got->error));
        EXPECT_EQ(asFetchError(got->error)->kind(), FetchError::Kind::UnableToUseProvidedURL);
        EXPECT_EQ(got->error->description(), "Unable to use provided URL");
        EXPECT_FALSE(got->onMain); // called directly on the fetch queue
        EXPECT_FALSE(got->response);
        EXPECT_TRUE(transport.sent().empty());
    }
}

TEST(Fetch, CompletesOnTheCompletionQueueOrElseTheFetchQueue)
{
    ScriptedTransport transport;
    transport.answer(answerWith(200, "a"));
    transport.answer(answerWith(200, "b"));
    auto onMain = fetchAndWait("https://x.example/", std::nullopt, std::nullopt,
        dispatch::Queue::global(dispatch::Qos::userInitiated), &dispatch::Queue::main());
    ASSERT_TRUE(onMain);
    EXPECT_TRUE(onMain->onMain);
    auto onFetchQueue = fetchAndWait("https://x.example/", std::nullopt, std::nullopt,
        dispatch::Queue::global(dispatch::Qos::userInitiated), nullptr);
    ASSERT_TRUE(onFetchQueue);
    EXPECT_FALSE(onFetchQueue->onMain);
    EXPECT_EQ(onFetchQueue->bytes, "b");
}

TEST(Fetch, ATransportFailureDropsPartialBytesAndKeepsTheResponse)
{
    ScriptedTransport transport;
    http::HttpOutcome cut = answerWith(200, "partial");
    cut.error = std::make_shared<http::HttpError>(http::HttpErrorKind::connectionLost, "dropped");
    transport.answer(cut);
    auto got = fetchAndWait("https://x.example/");
    ASSERT_TRUE(got);
    EXPECT_FALSE(got->bytes);
    EXPECT_TRUE(got->response);
    EXPECT_EQ(got->error, cut.error);
}

TEST(Fetch, TokenHeadersKeepRedirectsOnTheirOrigin)
{
    ScriptedTransport transport;
    transport.answer(answerWith(200, ""));
    transport.answer(answerWith(200, ""));
    (void)fetchAndWait("https://x.example/", std::nullopt, HTTPHeaders {{HTTPHeader::AuthToken, "t"}});
    (void)fetchAndWait("https://x.example/", std::nullopt, HTTPHeaders {{HTTPHeader::Accept, "image/png"}});
    ASSERT_EQ(transport.sent().size(), 2u);
    EXPECT_TRUE(transport.sent()[0].carriesToken);
    EXPECT_EQ(transport.sent()[0].headers.exactValue("x-molvan-internal-euat"), "t");
    EXPECT_FALSE(transport.sent()[1].carriesToken);
}

TEST(FetchJSON, SetsItsContentTypeAndReadsOnlyObjects)
{
    struct Case {
        std::optional<std::string> body;
        bool object;
    };
    for (const Case& c : std::vector<Case> {{R"({"a": 1})", true}, {"[1, 2]", false}, {"3", false}, {"{", false}}) {
        SCOPED_TRACE(c.body.value_or("none"));
        ScriptedTransport transport;
        transport.answer(answerWith(200, c.body));
        std::optional<std::tuple<std::optional<json::Value>, ErrorPtr>> got;
        fetchJSON("https://x.example/", "POST", std::nullopt, HTTPHeaders {{HTTPHeader::ContentType, "text/plain"}}, "{}",
            dispatch::Queue::main(), nullptr,
            [&](std::optional<json::Value> object, std::optional<http::HttpResponse>, ErrorPtr error) { got.emplace(object, error); });
        ASSERT_TRUE(pumpUntil([&] { return got.has_value(); }));
        EXPECT_EQ(std::get<0>(*got).has_value(), c.object);
        EXPECT_FALSE(std::get<1>(*got));
        EXPECT_EQ(transport.sent()[0].headers.exactValue("Content-Type"), "application/json");
    }
}

TEST(FetchBody, TextOrCannotMakeString)
{
    for (const auto& [bytes, valid] : std::vector<std::pair<std::string, bool>> {{"héllo", true}, {"\xff\xfe", false}, {"", true}}) {
        ScriptedTransport transport;
        transport.answer(answerWith(200, bytes));
        std::optional<std::tuple<std::optional<std::string>, std::optional<http::HttpResponse>, ErrorPtr>> got;
        fetchBody("https://x.example/", "GET", std::nullopt, std::nullopt, std::nullopt, dispatch::Queue::main(), nullptr,
            [&](std::optional<std::string> text, std::optional<http::HttpResponse> r, ErrorPtr e) { got.emplace(text, r, e); });
        ASSERT_TRUE(pumpUntil([&] { return got.has_value(); }));
        if (valid) {
            EXPECT_EQ(std::get<0>(*got), bytes);
            EXPECT_TRUE(std::get<1>(*got));
        } else {
            EXPECT_FALSE(std::get<0>(*got));
            EXPECT_FALSE(std::get<1>(*got));
            ASSERT_TRUE(asFetchError(std::get<2>(*got)));
            EXPECT_EQ(std::get<2>(*got)->description(), "Cannot make a string from request body data");
        }
    }
}

TEST(FetchGraphql, SendsQueryAndVariablesAndReadsTheAnswer)
{
    using K = FetchError::Kind;
    struct Case {
        std::string name;
        std::optional<std::string> body;
        bool data;
        std::optional<K> error;
        bool bytes;
    };
    const std::vector<Case> cases {
        {"errors list and null data", R"({"errors": [{"message": "no"}], "data": null})", false, K::GraphQLError, true},
        {"errors text \"null\" and data", R"({"errors": "null", "data": {"a": 1}})", true, std::nullopt, true},
        {"errors other text", R"({"errors": "bad", "data": {"a": 1}})", false, K::GraphQLError, true},
        {"errors null and data", R"({"errors": null, "data": {"a": 1}})", true, std::nullopt, true},
        {"only a null data", R"({"data": null})", false, std::nullopt, true},
        {"a list", "[]", false, K::JSONParseError, true},
        {"not JSON", "<html>", false, K::JSONParseError, true},
        {"no body", std::nullopt, false, std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedTransport transport;
        transport.answer(answerWith(200, c.body));
        struct Out {
            std::optional<json::Value> data;
            std::optional<std::string> bytes;
            ErrorPtr error;
        };
        std::optional<Out> got;
        fetchGraphql("https://www.molvan.com/graphql", std::nullopt, "mutation X { y }", QueryVariables {{"token", "EC-1"}},
            HTTPHeaders {{HTTPHeader::PayToken, "EC-1"}}, dispatch::Queue::main(), &dispatch::Queue::main(),
            [&](std::optional<json::Value> data, std::optional<std::string> bytes, std::optional<http::HttpResponse>, ErrorPtr e) {
                got = Out {std::move(data), std::move(bytes), std::move(e)};
            });
        ASSERT_TRUE(pumpUntil([&] { return got.has_value(); }));
        EXPECT_EQ(got->data.has_value(), c.data);
        EXPECT_EQ(got->bytes.has_value(), c.bytes);
        if (c.error) {
            ASSERT_TRUE(asFetchError(got->error));
            EXPECT_EQ(asFetchError(got->error)->kind(), *c.error);
        } else {
            EXPECT_FALSE(got->error);
        }
        const auto sent = transport.sent();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].method, "POST");
        EXPECT_EQ(nlohmann::json::parse(*sent[0].body),
            (nlohmann::json {{"query", "mutation X { y }"}, {"variables", {{"token", "EC-1"}}}}));
        EXPECT_NE(sent[0].body->find("\n"), std::string::npos); // pretty-printed
        EXPECT_EQ(sent[0].headers.size(), 1u);                  // the headers as given, nothing added
    }
    EXPECT_EQ(FetchError::graphQLError(json::Value::array()).description(), "GraphQLError:[]");
}

TEST(HTTPHeaderTable, NamesAndBuilders)
{
    EXPECT_EQ(allHTTPHeaders().size(), 91u);
    EXPECT_EQ(rawValue(allHTTPHeaders().front()), "Accept");
    EXPECT_EQ(rawValue(allHTTPHeaders().back()), "molvan-client-context");
    EXPECT_EQ(httpHeaderFromRawValue("Content-Type"), HTTPHeader::ContentType);
    EXPECT_FALSE(httpHeaderFromRawValue("content-type"));
    EXPECT_EQ(rawValue(HTTPHeader::ContentSercurityPolicy), "Content-Security-Policy");
    EXPECT_EQ(rawValue(HTTPHeader::CorelationId), "x-ml-corrid");
    EXPECT_EQ(rawValue(HTTPHeader::AuthToken), "x-molvan-internal-euat");
    EXPECT_EQ(rawValue(HTTPHeader::WWWAuthenticate), "WWW-Authenticate");
    for (HTTPHeader h : allHTTPHeaders())
        EXPECT_EQ(httpHeaderFromRawValue(rawValue(h)), h);

    using E = HTTPHeaderBase64Encoding;
    EXPECT_EQ(HTTPHeaderMap::credentials("user:pass", "Basic", E::encoded),
        (HTTPHeaders {{HTTPHeader::Authorization, "Basic dXNlcjpwYXNz"}}));
    EXPECT_EQ(HTTPHeaderMap::credentials("abc", "Bearer", E::passthru), (HTTPHeaders {{HTTPHeader::Authorization, "Bearer abc"}}));
    EXPECT_EQ(HTTPHeaderMap::credentials("dXNlcjpwYXNz", "Basic", E::decoded).at(HTTPHeader::Authorization), "Basic user:pass");
    EXPECT_EQ(HTTPHeaderMap::credentials("!!", "Basic", E::decoded).at(HTTPHeader::Authorization), "Basic ");
    EXPECT_EQ(HTTPHeaderMap::credentials("/w==", "Basic", E::decoded).at(HTTPHeader::Authorization), "Basic Error");
    EXPECT_EQ(HTTPHeaderMap::credentials("x", "Basic", E::passthru, HTTPHeaders {{HTTPHeader::Authorization, "kept"}})
                  .at(HTTPHeader::Authorization),
        "kept");
    EXPECT_EQ(HTTPHeaderMap::jsonType(HTTPHeaders {{HTTPHeader::ContentType, "text/html"}}).at(HTTPHeader::ContentType),
        "application/json");
    const auto cors = HTTPHeaderMap::corsClient("https://o", std::nullopt, std::vector<std::string> {},
        std::vector<HTTPHeader> {HTTPHeader::Accept, HTTPHeader::ContentType});
    EXPECT_EQ(cors.at(HTTPHeader::AccessControlAllowMethods), "");
    EXPECT_EQ(cors.at(HTTPHeader::AccessControlAllowHeaders), "Accept, Content-Type");
    EXPECT_FALSE(cors.contains(HTTPHeader::Referer));
    EXPECT_EQ(HTTPHeaderMap::merged({{HTTPHeader::Accept, "mine"}}, {{HTTPHeader::Accept, "theirs"}, {HTTPHeader::Age, "1"}}),
        (HTTPHeaders {{HTTPHeader::Accept, "mine"}, {HTTPHeader::Age, "1"}}));
}
