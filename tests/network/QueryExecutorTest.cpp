#include "RawCaptureServer.h"
#include "ScriptedTransport.h"
#include "support/LogCapture.h"
#include "support/Pump.h"
#include "support/TrackingRecorder.h"
#include "support/VirtualClock.h"

#include "config/WebHosts.h"
#include "network/CheckoutCompleteQuery.h"
#include "network/ClientConfigQuery.h"
#include "network/CurrencyConversionQuery.h"
#include "network/EligibilityQuery.h"
#include "network/LsatUpgradeQuery.h"
#include "network/QueryExecutor.h"
#include "network/RTDBSessionTokenQuery.h"
#include "network/UserCheckoutQuery.h"
#include "platform/http/HttpError.h"

#include "core/SandboxServer.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <map>

using namespace molvan;
using namespace molvan::test;

namespace {

template<typename T>
std::optional<std::expected<T, RequestError>> run(std::shared_ptr<NetworkQuery> query, const GraphQLServer& server)
{
    std::optional<std::expected<T, RequestError>> result;
    QueryExecutor::execute<T>(query, server, [&](std::expected<T, RequestError> r) { result = std::move(r); });
    EXPECT_FALSE(result) << "completion ran inside the call";
    EXPECT_TRUE(pumpUntil([&] { return result.has_value(); }));
    return result;
}

struct WireCase {
    std::string name;
    std::shared_ptr<NetworkQuery> query;
};

std::vector<WireCase> everyOperation()
{
    return {
        {"payload", std::make_shared<UserCheckoutQuery>("client-1", "access-1", "plain-card")},
        {"state poll", std::make_shared<CheckoutCompleteQuery>("client-1", "access-1", "plain-card")},
        {"currency conversion", std::make_shared<CurrencyConversionQuery>("client-1", "access-1", "currency-conversion", "VENDOR")},
        {"client config", std::make_shared<ClientConfigQuery>("client-1", "plain-card")},
        {"token upgrade", std::make_shared<LsatUpgradeQuery>("client-1", "access-1", "plain-card", "lsat-1")},
        {"eligibility", std::make_shared<EligibilityQuery>("client-1", "access-1", "plain-card", "access-1", "1.0.9", "", "USD", "bsid", "iOS")},
        {"session token", std::make_shared<RTDBSessionTokenQuery>("uid-1", "client-1", "access-1")},
    };
}

nlohmann::json expectedBody(const NetworkQuery& q)
{
    nlohmann::json vars = nlohmann::json::object();
    for (const auto& [k, v] : q.variables())
        vars[k] = v;
    return {{"query", q.query()}, {"variables", vars}};
}

class CustomEnvironment {
public:
    explicit CustomEnvironment(const std::string& base) { WebHosts::setCustomWebBaseURL(QUrl(QString::fromStdString(base))); }
    ~CustomEnvironment() { WebHosts::setCustomWebBaseURL(QUrl()); }
};

} // namespace

// Each operation as it leaves the client: method, path, the seven header lines byte for byte (the empty
// token header of the client configuration included) and the body's two members.
TEST(QueryExecutorWire, EveryOperationGoesOutExactly)
{
    RawCaptureServer raw;
    CustomEnvironment custom(raw.base());
    for (const WireCase& c : everyOperation()) {
        SCOPED_TRACE(c.name);
        raw.requests.clear();
        auto result = run<json::Value>(c.query, GraphQLServer::forEnvironment(Environment::custom));
        ASSERT_TRUE(result && *result);
        ASSERT_EQ(raw.requests.size(), 1u);
        const auto& r = raw.requests[0];
        EXPECT_TRUE(r.head.starts_with("POST /graphql HTTP/1.1\r\n")) << r.head;
        const auto lines = RawCaptureServer::headerLines(r);
        const std::string token = c.name == "client config" ? "" : "access-1";
        for (const std::string& expected : {std::string("Accept: application/json"), std::string("Content-Type: application/json"),
                 "x-molvan-internal-euat: " + token, std::string("molvan-client-context: client-1"),
                 std::string("x-app-name: molvancheckout-ios"), std::string("x-app-version: 1.0.9"),
                 std::string("Origin: https://www.molvan.com")})
            EXPECT_NE(std::find(lines.begin(), lines.end(), expected), lines.end()) << expected << "\n" << r.head;
        EXPECT_EQ(nlohmann::json::parse(r.body), expectedBody(*c.query));
        EXPECT_EQ(c.query->debugId(), "raw-debug-1");
    }
}

// The same operations against the sandbox: accepted, answered, and recorded as sent.
TEST(QueryExecutorWire, TheSandboxAcceptsAndRecordsEveryOperation)
{
    auto sandbox = sandbox::SandboxServer::start({});
    ASSERT_TRUE(sandbox) << sandbox.error();
    CustomEnvironment custom((*sandbox)->url());
    for (const WireCase& c : everyOperation()) {
        SCOPED_TRACE(c.name);
        auto result = run<json::Value>(c.query, GraphQLServer::forEnvironment(Environment::custom));
        ASSERT_TRUE(result && *result) << (result ? result->error().description() : "");
        EXPECT_TRUE((**result).contains("data"));
        const auto record = (*sandbox)->state().requests().back();
        EXPECT_EQ(record["method"], "POST");
        EXPECT_EQ(record["path"], "/graphql");
        EXPECT_EQ(record["status"], 200) << record["problems"].dump();
        EXPECT_EQ(nlohmann::json::parse(record["body"].get<std::string>()), expectedBody(*c.query));
        std::map<std::string, std::string> headers;
        for (const auto& pair : record["headers"])
            headers[pair[0].get<std::string>()] = pair[1].get<std::string>();
        EXPECT_EQ(headers["Accept"], "application/json");
        EXPECT_EQ(headers["molvan-client-context"], "client-1");
        EXPECT_EQ(headers["Origin"], "https://www.molvan.com");
        EXPECT_EQ(headers["Content-Type"], "application/json");
        EXPECT_EQ(headers["x-app-name"], "molvancheckout-ios");
        EXPECT_EQ(headers["x-app-version"], "1.0.9");
        ASSERT_TRUE(headers.contains("x-molvan-internal-euat")); // the empty one too
        EXPECT_EQ(headers["x-molvan-internal-euat"], c.name == "client config" ? "" : "access-1");
        EXPECT_EQ(c.query->debugId(), record["debugId"]);
    }
}

// What each kind of answer becomes.
TEST(QueryExecutorResponses, MapsEveryAnswer)
{
    using K = RequestError::Kind;
    struct Case {
        std::string name;
        http::HttpOutcome outcome;
        std::optional<K> kind; // absent: success
        int status = 0;
        std::string tracked;   // tracking message, empty for none
        bool banner = false;
        std::optional<std::string> debugId;
    };
    auto timedOut = std::make_shared<http::HttpError>(http::HttpErrorKind::timedOut, "no progress");
    http::HttpOutcome errorWithHead = answerWith(200, std::nullopt, {{"Molvan-Debug-Id", "dbg-err"}});
    errorWithHead.error = timedOut;
    const std::vector<Case> cases {
        {"200 with a body", answerWith(200, R"({"data":{}})", {{"Molvan-Debug-Id", "dbg-1"}}), std::nullopt, 0, "", false, "dbg-1"},
        {"299 with a body", answerWith(299, R"({})"), std::nullopt, 0, "", false, std::nullopt},
        {"199", answerWith(199, "{}"), K::statusCode, 199, "HTTP code 199", true, std::nullopt},
        {"300", answerWith(300, "{}"), K::statusCode, 300, "HTTP code 300", true, std::nullopt},
        {"304", answerWith(304, ""), K::statusCode, 304, "HTTP code 304", true, std::nullopt},
        {"503 keeps its debug ID", answerWith(503, "oops", {{"Molvan-Debug-Id", "dbg-503"}}), K::statusCode, 503, "HTTP code 503", true, "dbg-503"},
        {"empty body", answerWith(200, ""), K::decodingFailure, 0, "Decoding Failure", false, std::nullopt},
        {"undecodable body", answerWith(200, R"({"a": [)"), K::decodingFailure, 0, "Decoding Failure", false, std::nullopt},
        {"no body at all", answerWith(200, std::nullopt), K::noData, 0, "No Data", true, std::nullopt},
        {"transport failure with a head", errorWithHead, K::other, 0, "Datatask", false, "dbg-err"},
        {"no answer and no error", http::HttpOutcome {}, K::statusCode, -1, "HTTP code -1", false, std::nullopt},
        {"lower-case debug header", answerWith(200, "{}", {{"molvan-debug-id", "dbg-lower"}}), std::nullopt, 0, "", false, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedTransport transport;
        auto tracking = TrackingRecorder::install();
        LogCapture logs;
        transport.answer(c.outcome);
        auto query = std::make_shared<CheckoutCompleteQuery>("c", "a", "p");
        auto result = run<json::Value>(query, GraphQLServer::production());
        ASSERT_TRUE(result);
        if (!c.kind) {
            EXPECT_TRUE(*result);
        } else {
            ASSERT_FALSE(*result);
            EXPECT_EQ(result->error().kind(), *c.kind);
            EXPECT_EQ(result->error().statusCode(), c.status);
        }
        const auto network = tracking->withMethod("network");
        if (c.tracked.empty()) {
            EXPECT_TRUE(network.empty());
        } else {
            ASSERT_EQ(network.size(), 1u);
            EXPECT_EQ(network[0].message, c.tracked);
            EXPECT_EQ(network[0].where.file(), "QueryExecutorTest.cpp"); // the call site, not the executor
        }
        EXPECT_EQ(logs.contains("Request FAILED ("), c.banner);
        EXPECT_EQ(query->debugId(), c.debugId);
    }
}

TEST(QueryExecutorResponses, AnEmptyDebugHeaderKeepsTheEarlierId)
{
    ScriptedTransport transport;
    transport.answer(answerWith(200, "{}", {{"Molvan-Debug-Id", ""}}));
    auto query = std::make_shared<CheckoutCompleteQuery>("c", "a", "p");
    query->setDebugId("earlier");
    ASSERT_TRUE(run<json::Value>(query, GraphQLServer::production()));
    EXPECT_EQ(query->debugId(), "earlier");
}

TEST(QueryExecutorResponses, ARecordThatDoesNotMatchIsADecodingFailure)
{
    ScriptedTransport transport;
    transport.answer(answerWith(200, R"({"data": {"a": 1}})"));
    auto result = run<std::map<std::string, std::string>>(std::make_shared<CheckoutCompleteQuery>("c", "a", "p"),
        GraphQLServer::production());
    ASSERT_TRUE(result && !*result);
    EXPECT_EQ(result->error().kind(), RequestError::Kind::decodingFailure);
    ASSERT_TRUE(result->error().underlying());
    EXPECT_NE(result->error().underlying()->description().find("data"), std::string::npos);
}

// A server that never answers: the request ends through its 60-second time-out, in virtual time.
TEST(QueryExecutorResponses, ASilentServerTimesOut)
{
    RawCaptureServer raw;
    raw.silent = true;
    CustomEnvironment custom(raw.base());
    VirtualClock clock;
    std::optional<std::expected<json::Value, RequestError>> result;
    QueryExecutor::execute<json::Value>(std::make_shared<CheckoutCompleteQuery>("c", "a", "p"),
        GraphQLServer::forEnvironment(Environment::custom), [&](auto r) { result = std::move(r); });
    ASSERT_TRUE(pumpUntil([&] { return raw.requests.size() == 1; }));
    clock.advance(platform::seconds(59));
    pumpEvents();
    EXPECT_FALSE(result);
    // The upload's last progress can be heard after the server already has the request (a loaded
    // machine delivers it late, even after the 59 s above), and progress starts the 60 s again; so
    // the request ends within 60 s more of silence, whenever the transport last heard from it.
    for (int second = 0; second <= 60 && !result; ++second) {
        clock.advance(platform::seconds(1));
        pumpEvents();
    }
    ASSERT_TRUE(pumpUntil([&] { return result.has_value(); }));
    ASSERT_FALSE(*result);
    EXPECT_EQ(result->error().kind(), RequestError::Kind::other);
    auto http = std::dynamic_pointer_cast<const http::HttpError>(result->error().underlying());
    ASSERT_TRUE(http);
    EXPECT_EQ(http->kind(), http::HttpErrorKind::timedOut);
}

TEST(QueryExecutorServer, ACustomEnvironmentWithoutAnAddressSendsNothing)
{
    ScriptedTransport transport;
    auto result = run<json::Value>(std::make_shared<UserCheckoutQuery>("c", "secret-access", "p"),
        GraphQLServer::forEnvironment(Environment::custom));
    ASSERT_TRUE(result && !*result);
    EXPECT_EQ(result->error().kind(), RequestError::Kind::other);
    EXPECT_TRUE(transport.requests.empty());
}

TEST(QueryExecutorServer, EachEnvironmentHasItsEndpoint)
{
    CustomEnvironment custom("http://127.0.0.1:8787");
    EXPECT_EQ(GraphQLServer::forEnvironment(Environment::sandbox).url(), QUrl("https://www.sandbox.molvan.com/graphql"));
    EXPECT_EQ(GraphQLServer::forEnvironment(Environment::live).url(), QUrl("https://www.molvan.com/graphql"));
    EXPECT_EQ(GraphQLServer::forEnvironment(Environment::stage).url(), QUrl("https://www.molvan.com/graphql"));
    EXPECT_EQ(GraphQLServer::forEnvironment(Environment::custom).url(), QUrl("http://127.0.0.1:8787/graphql"));
    EXPECT_EQ(GraphQLServer::stage("stage.example", "http").url(), QUrl("http://stage.example/graphql"));
    EXPECT_EQ(GraphQLServer::stage("", "").url(), QUrl());
    EXPECT_EQ(GraphQLServer::sandbox().description(), "Molvan Native SDK/1.0.0");
    EXPECT_EQ(GraphQLServer::stage("a", "https"), GraphQLServer::stage("a", "https"));
    EXPECT_FALSE(GraphQLServer::stage("a", "https") == GraphQLServer::stage("b", "https"));
    EXPECT_EQ(GraphQLServer::allCases().size(), 3u);
    EXPECT_EQ(GraphQLServer::current(), GraphQLServer::sandbox());
}

// The trace of a request shows its shape but none of its secrets, with every gate open.
TEST(QueryExecutorTrace, RedactsTokenHeadersAndTokenVariables)
{
    Log::setDebuggingEnabled(true);
    Log::setLevel(LogLevel::trace);
    ScriptedTransport transport;
    transport.answer(answerWith(200, "{}"));
    LogCapture logs;
    auto query = std::make_shared<LsatUpgradeQuery>("client-id-secret-1", "buyer-access-secret-1", "EC-PAYTOKEN-SECRET-1",
        "merchant-lsat-secret-1");
    ASSERT_TRUE(run<json::Value>(query, GraphQLServer::production()));
    Log::restoreDefaults();

    const std::string all = logs.all();
    EXPECT_NE(all.find("-------------------------[ NETWORK REQUEST ]-----------------------------"), std::string::npos);
    EXPECT_NE(all.find("Sending a query or mutation to https://www.molvan.com/graphql"), std::string::npos);
    EXPECT_NE(all.find("\n\nMethod\nPOST\n\nHTTPBody\n"), std::string::npos);
    // The document's escaped line breaks are shown as line breaks.
    EXPECT_NE(all.find("mutation UPGRADE_LOW_SCOPED_ACCESS_TOKEN(\n  $token: String!"), std::string::npos);
    EXPECT_NE(all.find("\"x-app-name\": \"molvancheckout-ios\""), std::string::npos);
    for (const char* secret : {"client-id-secret-1", "buyer-access-secret-1", "EC-PAYTOKEN-SECRET-1", "merchant-lsat-secret-1"})
        EXPECT_EQ(all.find(secret), std::string::npos) << secret;
    // What was sent is unchanged.
    ASSERT_EQ(transport.requests.size(), 1u);
    EXPECT_NE(transport.requests[0].body->find("\\n"), std::string::npos);
    EXPECT_EQ(transport.requests[0].headers.exactValue("x-molvan-internal-euat"), "buyer-access-secret-1");
    EXPECT_TRUE(transport.requests[0].carriesToken);
    EXPECT_EQ(transport.requests[0].timeout, platform::seconds(60));
}

TEST(QueryExecutorRequest, HeadersAndBodyOfAnOperation)
{
    ClientConfigQuery q("client-1", "EC-1");
    const GQLHeaderMap headers = q.headers();
    std::vector<std::string> names;
    for (const auto& [key, value] : headers)
        names.push_back(key.rawValue());
    EXPECT_EQ(names, (std::vector<std::string> {"Accept", "Content-Type", "x-molvan-internal-euat", "molvan-client-context",
                         "x-app-name", "x-app-version", "Origin"}));
    EXPECT_EQ(headers[2].second, "");
    EXPECT_EQ(q.headers(), headers);

    RTDBSessionTokenQuery noVariables("uid", "c", "a");
    noVariables.setVariables({});
    EXPECT_EQ(nlohmann::json::parse(*noVariables.encode()),
        (nlohmann::json {{"query", noVariables.query()}, {"variables", nlohmann::json::object()}}));
    EXPECT_EQ(noVariables.params(), (nlohmann::ordered_json {{"query", noVariables.query()}}));
    EXPECT_EQ(q.params()["variables"], (nlohmann::ordered_json {{"token", "EC-1"}}));
    EXPECT_FALSE(q.params().contains("operationName"));
    noVariables.setQuery(std::string("bad \xff utf-8"));
    EXPECT_FALSE(noVariables.encode());

    EXPECT_EQ(GQLHTTPHeader::fromRawValue("Origin").kind(), GQLHTTPHeader::Case::origin);
    EXPECT_EQ(GQLHTTPHeader::fromRawValue("origin").kind(), GQLHTTPHeader::Case::custom);
    EXPECT_EQ(GQLHTTPHeader::custom("Content-Type"), GQLHTTPHeader::contentType());
    EXPECT_EQ(GQLHTTPHeader::allCases().back(), GQLHTTPHeader::custom(""));
    EXPECT_EQ(RequestError::statusCode(500).description(),
        "The operation couldn't be completed. (MolvanCheckout.RequestError error 1.)");
    EXPECT_EQ(RequestError::noData().description(),
        "The operation couldn't be completed. (MolvanCheckout.RequestError error 3.)");
}
