// The QtNetwork transport against a loopback server: what goes on the wire, what comes back, and how
// each way of failing is reported.
#include "platform/dispatch/Dispatch.h"
#include "platform/http/QtHttpTransport.h"
#include "support/LoopbackServer.h"
#include "support/Pump.h"
#include "support/VirtualClock.h"

#include <gtest/gtest.h>

#include <QNetworkProxy>

#include <algorithm>

#include <set>
#include <thread>

using namespace molvan;
using namespace molvan::http;
using molvan::test::LoopbackServer;
using molvan::test::ScriptedResponse;
using Drop = ScriptedResponse::Drop;
using Framing = ScriptedResponse::Framing;

namespace {

// The outcome lands in shared storage, so a completion arriving after a failed wait cannot write into a
// dead stack frame.
struct Pending {
    std::shared_ptr<std::optional<HttpOutcome>> slot = std::make_shared<std::optional<HttpOutcome>>();
    HttpTaskPtr task;

    [[nodiscard]] bool done() const { return slot->has_value(); }
    HttpOutcome& outcome() { return **slot; }
};

struct StreamRecord {
    std::optional<HttpResponse> head;
    std::string received;
    int chunks = 0;
    std::optional<HttpOutcome> completion;
};

class HttpTransportTest : public ::testing::Test {
protected:
    Pending start(HttpRequest request)
    {
        Pending pending;
        pending.task = transport.send(std::move(request), [slot = pending.slot](HttpOutcome o) { *slot = std::move(o); });
        return pending;
    }

    HttpOutcome fetch(HttpRequest request)
    {
        Pending pending = start(std::move(request));
        EXPECT_TRUE(test::pumpUntil([&] { return pending.done(); }));
        return pending.done() ? pending.outcome() : HttpOutcome{};
    }

    std::pair<std::shared_ptr<StreamRecord>, HttpTaskPtr> openStream(HttpRequest request)
    {
        auto record = std::make_shared<StreamRecord>();
        auto task = transport.stream(std::move(request),
                                     {.onResponse = [record](const HttpResponse& head) { record->head = head; },
                                      .onChunk =
                                          [record](std::string_view chunk) {
                                              record->received += chunk;
                                              ++record->chunks;
                                          },
                                      .onComplete = [record](HttpOutcome o) { record->completion = std::move(o); }});
        return {record, task};
    }

    static std::optional<HttpErrorKind> kindOf(const HttpOutcome& outcome)
    {
        return outcome.error ? std::optional(outcome.error->kind()) : std::nullopt;
    }

    LoopbackServer server;
    QtHttpTransport transport; // declared last: goes first, aborting whatever is still in flight
};

} // namespace

TEST_F(HttpTransportTest, HeadersTravelExactlyAsWrittenBothWays)
{
    server.expect("POST", "/graphql",
                  {.status = 200,
                   .headers = {{"Molvan-Debug-Id", "dbg-7"}, {"x-lower-case", "1"}},
                   .body = R"({"data":{}})"});

    const auto outcome = fetch({.method = "POST",
                                .url = server.url("/graphql"),
                                .headers = {{"Accept", "application/json"},
                                            {"Content-Type", "application/json"},
                                            {"x-molvan-internal-euat", ""},
                                            {"molvan-client-context", "client-1"},
                                            {"X-MiXeD-CaSe", "Value With Spaces"}},
                                .body = R"({"query":"{ a }","variables":{}})"});

    ASSERT_FALSE(outcome.error) << outcome.error->description();
    ASSERT_EQ(server.requestCount(), 1u);
    const auto sent = server.requests()[0];
    EXPECT_EQ(sent.method, "POST");
    EXPECT_EQ(sent.exactHeader("Accept"), "application/json");
    EXPECT_EQ(sent.exactHeader("Content-Type"), "application/json");
    EXPECT_EQ(sent.exactHeader("x-molvan-internal-euat"), ""); // sent, with nothing after the colon
    EXPECT_EQ(sent.exactHeader("molvan-client-context"), "client-1");
    EXPECT_EQ(sent.exactHeader("X-MiXeD-CaSe"), "Value With Spaces");
    EXPECT_EQ(sent.body, R"({"query":"{ a }","variables":{}})");
    // Beyond ours, only what HTTP needs and the stack's defaults for fields the request left out: no
    // cookies, no cache directives.
    const std::set<std::string> ours = {"Accept", "Content-Type", "x-molvan-internal-euat", "molvan-client-context",
                                        "X-MiXeD-CaSe"};
    const std::set<std::string> stacks = {"Host", "Content-Length", "Connection", "Accept-Encoding", "Accept-Language",
                                          "User-Agent"};
    for (const auto& [name, value] : sent.headers)
        EXPECT_TRUE(ours.contains(name) || stacks.contains(name)) << name << ": " << value;

    ASSERT_TRUE(outcome.response);
    const auto& headers = outcome.response->headers;
    EXPECT_EQ(headers.exactValue("Molvan-Debug-Id"), "dbg-7");
    EXPECT_EQ(headers.exactValue("molvan-debug-id"), std::nullopt);
    EXPECT_EQ(headers.value("MOLVAN-DEBUG-ID"), "dbg-7");
    EXPECT_EQ(headers.exactValue("x-lower-case"), "1");
    EXPECT_EQ(outcome.response->statusCode, 200);
    EXPECT_EQ(outcome.response->url, server.url("/graphql"));
    EXPECT_EQ(outcome.body, R"({"data":{}})");
}

TEST_F(HttpTransportTest, NothingLearntFromOneAnswerIsSentWithTheNext)
{
    server.expect("GET", "/first", {.status = 200, .headers = {{"Set-Cookie", "session=abc; Path=/"}}});
    server.expect("GET", "/second", {.status = 200});

    ASSERT_FALSE(fetch({.url = server.url("/first")}).error);
    ASSERT_FALSE(fetch({.url = server.url("/second")}).error);

    ASSERT_EQ(server.requestCount(), 2u);
    EXPECT_EQ(server.requests()[1].header("Cookie"), std::nullopt);
}

TEST_F(HttpTransportTest, MethodsAndBodiesGoOutAsGiven)
{
    struct Case {
        const char* method;
        std::optional<std::string> body;
    };
    const Case cases[] = {
        {"GET", std::nullopt},
        {"POST", R"({"a":1})"},
        {"POST", ""},
        {"PUT", R"("a string value")"},
        {"PATCH", R"({"b":2})"},
        {"DELETE", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.method + std::string(" ") + c.body.value_or("(none)"));
        const auto before = server.requestCount();
        server.expect(c.method, "/node.json", {.status = 200, .body = "null"});

        const auto outcome = fetch({.method = c.method, .url = server.url("/node.json?auth=t"), .body = c.body});

        ASSERT_FALSE(outcome.error) << outcome.error->description();
        EXPECT_EQ(outcome.body, "null");
        ASSERT_EQ(server.requestCount(), before + 1);
        const auto sent = server.requests().back();
        EXPECT_EQ(sent.method, c.method);
        EXPECT_EQ(sent.target, "/node.json?auth=t");
        EXPECT_EQ(sent.body, c.body.value_or(""));
        if (c.body) {
            EXPECT_EQ(sent.header("Content-Length"), std::to_string(c.body->size()));
        }
    }
}

TEST_F(HttpTransportTest, EveryStatusIsAnAnswerNotAnError)
{
    struct Case {
        int status;
        std::string body;
        test::HeaderList headers;
    };
    const Case cases[] = {
        {200, "ok", {}},
        {201, "created", {}},
        {204, "", {}},
        {299, "edge", {}},
        {304, "", {}},
        {400, R"({"error":"bad"})", {}},
        {401, "who are you", {{"WWW-Authenticate", "Basic realm=\"x\""}}},
        {404, "missing", {}},
        {500, "boom", {}},
        {503, "later", {{"Retry-After", "1"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        server.expect("GET", "/status", {.status = c.status, .headers = c.headers, .body = c.body});

        const auto outcome = fetch({.url = server.url("/status")});

        ASSERT_FALSE(outcome.error) << outcome.error->description();
        ASSERT_TRUE(outcome.response);
        EXPECT_EQ(outcome.response->statusCode, c.status);
        EXPECT_EQ(outcome.response->isSuccess(), c.status >= 200 && c.status <= 299);
        // An empty body is still a body: only fakes hand back none.
        EXPECT_EQ(outcome.body, c.body);
    }
}

TEST_F(HttpTransportTest, ARequestWithoutProgressTimesOut)
{
    server.expect("GET", "/slow", {.hold = true});

    const auto outcome = fetch({.url = server.url("/slow"), .timeout = platform::seconds(0.2)});

    EXPECT_EQ(kindOf(outcome), HttpErrorKind::timedOut);
    EXPECT_FALSE(outcome.response);
    EXPECT_FALSE(outcome.body);
}

TEST_F(HttpTransportTest, TheDefaultTimeOutIsSixtySecondsOfTheSchedulerClock)
{
    test::VirtualClock clock;
    server.expect("GET", "/slow", {.hold = true});

    Pending pending = start({.url = server.url("/slow")});
    ASSERT_TRUE(test::pumpUntil([&] { return server.requestCount() == 1; }));

    clock.advance(platform::seconds(59));
    test::pumpEvents();
    EXPECT_FALSE(pending.done());

    clock.advance(platform::seconds(1.5));
    ASSERT_TRUE(test::pumpUntil([&] { return pending.done(); }));
    EXPECT_EQ(kindOf(pending.outcome()), HttpErrorKind::timedOut);
}

TEST_F(HttpTransportTest, ATimeOutTheClockCannotResolveStillEnds)
{
    // A limit finer than the clock's tick: what is left after the first wait rounds down to nothing.
    test::VirtualClock clock;
    server.expect("GET", "/slow", {.hold = true});

    Pending pending = start({.url = server.url("/slow"), .timeout = platform::seconds(0.1234567891234)});
    ASSERT_TRUE(test::pumpUntil([&] { return server.requestCount() == 1; }));

    clock.advance(platform::seconds(1));
    ASSERT_TRUE(test::pumpUntil([&] { return pending.done(); }));
    EXPECT_EQ(kindOf(pending.outcome()), HttpErrorKind::timedOut);
}

TEST_F(HttpTransportTest, ARequestOutlivesTheClockItStartedUnder)
{
    // A stream keeps the request open and lets bytes arrive (and be timed) after its clock has gone.
    auto clock = std::make_unique<test::VirtualClock>();
    auto stream = server.expectStream("GET", "/events");
    auto [events, task] = openStream({.url = server.url("/events")});
    ASSERT_TRUE(test::pumpUntil([&] { return events->head.has_value(); }));

    clock.reset();
    stream->send("event: keep-alive\ndata: null\n\n");
    ASSERT_TRUE(test::pumpUntil([&] { return events->chunks > 0; }));
    task->cancel();
    test::pumpEvents();
    EXPECT_EQ(events->received, "event: keep-alive\ndata: null\n\n");
}

TEST_F(HttpTransportTest, ADroppedConnectionIsAnErrorAndItsBytesAreDropped)
{
    struct Case {
        const char* name;
        ScriptedResponse response;
        int times;
    };
    const std::string body(4096, 'b');
    const Case cases[] = {
        {"before the head", {.drop = Drop::beforeHead}, 1},
        {"after the head", {.body = body, .drop = Drop::afterHead}, 1},
        {"in the body", {.body = body, .drop = Drop::midBody}, 1},
        // (A chunked body whose connection closes in the same breath as its last bytes can be taken for
        // complete by QtNetwork; a chunked body cut off after a pause is in the stream tests.)
        {"short of the announced length", {.body = "short", .declaredLength = 100}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = "/drop-" + std::to_string(&c - cases);
        server.expect("GET", path, c.response, c.times);

        const auto outcome = fetch({.url = server.url(path)});

        EXPECT_EQ(kindOf(outcome), HttpErrorKind::connectionLost)
            << (outcome.error ? outcome.error->description() : "no error");
        EXPECT_FALSE(outcome.body);
    }
}

TEST_F(HttpTransportTest, ARequestIsSentOnlyOnceWhenTheConnectionDrops)
{
    struct Case {
        const char* method;
        std::optional<std::string> body;
    };
    const Case cases[] = {{"POST", R"({"query":"mutation APPROVE"})"}, {"POST", std::nullopt}, {"PATCH", R"({"a":1})"},
                          {"GET", std::nullopt}, {"PUT", R"("v")"}, {"DELETE", std::nullopt}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.method + std::string(" ") + c.body.value_or("(none)"));
        // Warm the connection first: the drop then hits a reused connection, where a resend is most tempting.
        server.expect("GET", "/warm", {.status = 204});
        ASSERT_FALSE(fetch({.url = server.url("/warm")}).error);
        const std::string path = "/approve-" + std::to_string(&c - cases);
        server.expect(c.method, path, {.drop = Drop::beforeHead}, LoopbackServer::anyTimes);

        const auto outcome = fetch({.method = c.method, .url = server.url(path), .body = c.body});

        EXPECT_EQ(kindOf(outcome), HttpErrorKind::connectionLost)
            << (outcome.error ? outcome.error->description() : "no error");
        const auto sent = server.requests();
        EXPECT_EQ(std::count_if(sent.begin(), sent.end(), [&](const auto& r) { return r.path == path; }), 1);
        EXPECT_EQ(sent.back().body, c.body.value_or(""));
    }
}

TEST_F(HttpTransportTest, BodiesOverTheLimitAreRefused)
{
    constexpr std::size_t limit = 1024;
    struct Case {
        const char* name;
        std::size_t size;
        Framing framing;
        bool accepted;
    };
    const Case cases[] = {
        {"announced, at the limit", limit, Framing::contentLength, true},
        {"announced, one byte over", limit + 1, Framing::contentLength, false},
        {"chunked, at the limit", limit, Framing::chunked, true},
        {"chunked, one byte over", limit + 1, Framing::chunked, false},
        {"until close, one byte over", limit + 1, Framing::closeDelimited, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = "/big-" + std::to_string(&c - cases);
        server.expect("GET", path, {.body = std::string(c.size, 'x'), .framing = c.framing});

        const auto outcome = fetch({.url = server.url(path), .maxBodySize = limit});

        if (c.accepted) {
            ASSERT_FALSE(outcome.error) << outcome.error->description();
            EXPECT_EQ(outcome.body->size(), c.size);
        } else {
            EXPECT_EQ(kindOf(outcome), HttpErrorKind::bodyTooLarge);
            EXPECT_FALSE(outcome.body);
            ASSERT_TRUE(outcome.response); // the head had arrived
            EXPECT_EQ(outcome.response->statusCode, 200);
        }
    }
}

TEST_F(HttpTransportTest, TheDefaultLimitIsEightMebibytes)
{
    // Announced: refused from the head, before the bytes come.
    server.expect("GET", "/announced", {.body = "x", .declaredLength = kMaxBodySize + 1});
    const auto announced = fetch({.url = server.url("/announced")});
    ASSERT_EQ(kindOf(announced), HttpErrorKind::bodyTooLarge);
    EXPECT_NE(announced.error->description().find("8388608"), std::string::npos) << announced.error->description();

    // Unannounced: refused while it downloads.
    server.expect("GET", "/streamed", {.body = std::string(kMaxBodySize + 1, 'y'), .framing = Framing::chunked});
    EXPECT_EQ(kindOf(fetch({.url = server.url("/streamed")})), HttpErrorKind::bodyTooLarge);
}

TEST_F(HttpTransportTest, RefusedRequestsNeverReachTheNetwork)
{
    const std::string port = std::to_string(server.port());
    struct Case {
        std::string url;
        HttpRequest tweak;
        HttpErrorKind kind;
    };
    const Case cases[] = {
        {"http://10.0.0.1/graphql", {}, HttpErrorKind::urlRefused},
        {"http://example.com/graphql", {}, HttpErrorKind::urlRefused},
        {"http://127.0.0.1." + port + ".example.com/", {}, HttpErrorKind::urlRefused},
        {"ftp://127.0.0.1:" + port + "/file", {}, HttpErrorKind::urlRefused},
        {"file:///etc/passwd", {}, HttpErrorKind::urlRefused},
        {"data:text/plain,hello", {}, HttpErrorKind::urlRefused},
        {"qrc:/index.html", {}, HttpErrorKind::urlRefused},
        {"http://127.0.0.1:" + port + "/bad header", {.headers = {{"X-Inject", "a\r\nX-Evil: 1"}}},
         HttpErrorKind::invalidRequest},
        {"http://127.0.0.1:" + port + "/bad name", {.headers = {{"Bad Name", "v"}}}, HttpErrorKind::invalidRequest},
        {"http://127.0.0.1:" + port + "/bad method", {.method = "GET /x HTTP/1.1\r\n"}, HttpErrorKind::invalidRequest},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        HttpRequest request = c.tweak;
        request.url = QUrl(QString::fromStdString(c.url), QUrl::StrictMode);
        Pending pending = start(request);
        EXPECT_FALSE(pending.done()); // never inside the call
        ASSERT_TRUE(test::pumpUntil([&] { return pending.done(); }));
        EXPECT_EQ(kindOf(pending.outcome()), c.kind)
            << (pending.outcome().error ? pending.outcome().error->description() : "no error");
        EXPECT_FALSE(pending.outcome().response);
    }
    // An unparseable URL is refused the same way.
    Pending unparseable = start({.url = QUrl("http://exa mple.com/", QUrl::StrictMode)});
    ASSERT_TRUE(test::pumpUntil([&] { return unparseable.done(); }));
    EXPECT_EQ(kindOf(unparseable.outcome()), HttpErrorKind::invalidRequest);

    test::pumpEvents();
    EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(HttpTransportTest, RedirectsFollowTheRules)
{
    LoopbackServer other; // another origin: same host, another port
    enum class Target { sameOriginRelative, otherOrigin, file, plainHttpElsewhere };
    struct Case {
        const char* name;
        bool token;
        int status;
        Target target;
        bool followed;
    };
    const Case cases[] = {
        {"plain request to another origin", false, 302, Target::otherOrigin, true},
        {"token request to another origin", true, 302, Target::otherOrigin, false},
        {"token request on its origin", true, 307, Target::sameOriginRelative, true},
        {"to a file", false, 301, Target::file, false},
        {"to plain http elsewhere", false, 308, Target::plainHttpElsewhere, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string index = std::to_string(&c - cases);
        std::string location;
        switch (c.target) {
        case Target::sameOriginRelative:
            location = "/final-" + index;
            server.expect("GET", location, {.status = 200, .body = "here"});
            break;
        case Target::otherOrigin:
            location = other.url("/final-" + index).toString().toStdString();
            if (c.followed)
                other.expect("GET", "/final-" + index, {.status = 200, .body = "here"});
            break;
        case Target::file:
            location = "file:///etc/passwd";
            break;
        case Target::plainHttpElsewhere:
            location = "http://10.0.0.1/";
            break;
        }
        server.expect("GET", "/from-" + index, {.status = c.status, .headers = {{"Location", location}}});
        const auto otherBefore = other.requestCount();

        const auto outcome = fetch({.url = server.url("/from-" + index), .carriesToken = c.token});

        if (c.followed) {
            ASSERT_FALSE(outcome.error) << outcome.error->description();
            EXPECT_EQ(outcome.response->statusCode, 200);
            EXPECT_EQ(outcome.body, "here");
            EXPECT_TRUE(outcome.response->url.path().endsWith(QString::fromStdString("/final-" + index)));
        } else {
            ASSERT_EQ(kindOf(outcome), HttpErrorKind::redirectRefused);
            ASSERT_TRUE(outcome.response);
            EXPECT_EQ(outcome.response->statusCode, c.status);
            EXPECT_EQ(outcome.response->headers.value("Location"), location);
            EXPECT_EQ(other.requestCount(), otherBefore); // nothing went to the refused target
        }
    }
}

TEST_F(HttpTransportTest, RedirectsStopAfterTheLimitOrWhenNotWanted)
{
    server.expect("GET", "/loop", {.status = 302, .headers = {{"Location", "/loop"}}}, LoopbackServer::anyTimes);

    EXPECT_EQ(kindOf(fetch({.url = server.url("/loop")})), HttpErrorKind::redirectRefused);
    EXPECT_EQ(server.requestCount(), 1u + kMaxRedirects);

    // With no redirects wanted, the redirect itself is the answer.
    const auto manual = fetch({.url = server.url("/loop"), .maxRedirects = 0});
    ASSERT_FALSE(manual.error);
    EXPECT_EQ(manual.response->statusCode, 302);
    EXPECT_EQ(manual.response->headers.value("Location"), "/loop");
}

TEST_F(HttpTransportTest, RedirectsKeepOrDropTheBodyByStatus)
{
    LoopbackServer other;
    server.expect("POST", "/see-other", {.status = 303, .headers = {{"Location", "/result"}}});
    server.expect("GET", "/result", {.status = 200});
    server.expect("POST", "/temporary", {.status = 307, .headers = {{"Location", other.url("/again").toString().toStdString()}}});
    other.expect("POST", "/again", {.status = 200});

    const HttpHeaders headers{{"Content-Type", "application/json"}, {"Authorization", "Basic dXNlcjpwdw=="}};
    ASSERT_FALSE(fetch({.method = "POST", .url = server.url("/see-other"), .headers = headers, .body = "{}"}).error);
    ASSERT_FALSE(fetch({.method = "POST", .url = server.url("/temporary"), .headers = headers, .body = "{}"}).error);

    const auto afterSeeOther = server.requests()[1];
    EXPECT_EQ(afterSeeOther.method, "GET");
    EXPECT_EQ(afterSeeOther.body, "");
    EXPECT_EQ(afterSeeOther.header("Content-Type"), std::nullopt);
    EXPECT_EQ(afterSeeOther.header("Authorization"), "Basic dXNlcjpwdw=="); // same origin

    ASSERT_EQ(other.requestCount(), 1u);
    const auto afterTemporary = other.requests()[0];
    EXPECT_EQ(afterTemporary.body, "{}");
    EXPECT_EQ(afterTemporary.header("Content-Type"), "application/json");
    EXPECT_EQ(afterTemporary.header("Authorization"), std::nullopt); // credentials stay with their origin
}

TEST_F(HttpTransportTest, HttpsToAServerWithoutTlsFailsAndNeverFallsBack)
{
    server.tolerateUnexpected(); // it gets a handshake, not a request

    QUrl url = server.url("/graphql");
    url.setScheme("https");
    const auto outcome = fetch({.url = url});

    ASSERT_TRUE(outcome.error);
    EXPECT_TRUE(outcome.error->kind() == HttpErrorKind::tlsFailure || outcome.error->kind() == HttpErrorKind::connectionLost)
        << outcome.error->description();
    EXPECT_TRUE(server.unexpectedRequests().empty());
}

TEST_F(HttpTransportTest, StreamsHandChunksOverAsTheyArrive)
{
    auto stream = server.expectStream("GET", "/events", 200, {{"Content-Type", "text/event-stream"}});
    auto [events, task] = openStream({.url = server.url("/events"), .headers = {{"Accept", "text/event-stream"}}});
    ASSERT_TRUE(test::pumpUntil([&] { return events->head.has_value(); }));
    EXPECT_EQ(events->head->statusCode, 200);
    EXPECT_EQ(events->head->headers.exactValue("Content-Type"), "text/event-stream");

    const std::string first = "event: put\ndata: {\"path\":\"/\",\"data\":1}\n\n";
    const std::string second = "event: keep-alive\ndata: null\n\n";
    stream->send(first);
    ASSERT_TRUE(test::pumpUntil([&] { return events->received == first; }));
    EXPECT_FALSE(events->completion); // the answer is still open

    stream->send(second);
    ASSERT_TRUE(test::pumpUntil([&] { return events->received == first + second; }));
    stream->finish();
    ASSERT_TRUE(test::pumpUntil([&] { return events->completion.has_value(); }));
    EXPECT_FALSE(events->completion->error);
    EXPECT_FALSE(events->completion->body); // it went through the chunks
    EXPECT_EQ(events->completion->response->statusCode, 200);
}

TEST_F(HttpTransportTest, CancellingAStreamClosesItAndSilencesItsHandlers)
{
    auto stream = server.expectStream("GET", "/events");
    auto [events, task] = openStream({.url = server.url("/events")});
    ASSERT_TRUE(test::pumpUntil([&] { return events->head.has_value(); }));
    stream->send("data: 1\n\n");
    ASSERT_TRUE(test::pumpUntil([&] { return events->chunks > 0; }));

    task->cancel();
    task->cancel(); // twice is harmless
    EXPECT_TRUE(task->isCancelled());
    ASSERT_TRUE(test::pumpUntil([&] { return stream->clientClosed(); }));

    const auto received = events->received;
    stream->send("data: 2\n\n");
    test::pumpEvents(10);
    EXPECT_EQ(events->received, received);
    EXPECT_FALSE(events->completion);
}

TEST_F(HttpTransportTest, StreamEndingsAndErrorAnswers)
{
    // A dropped stream ends with an error.
    auto stream = server.expectStream("GET", "/events");
    auto [dropped, task] = openStream({.url = server.url("/events")});
    ASSERT_TRUE(test::pumpUntil([&] { return stream->isOpen(); }));
    stream->send("data: 1\n\n");
    ASSERT_TRUE(test::pumpUntil([&] { return dropped->chunks > 0; }));
    stream->drop();
    ASSERT_TRUE(test::pumpUntil([&] { return dropped->completion.has_value(); }));
    EXPECT_EQ(kindOf(*dropped->completion), HttpErrorKind::connectionLost);

    // An error status comes as an answer whose body arrives in chunks: the caller reads the reason.
    server.expect("GET", "/denied", {.status = 401, .body = R"({"error":"Permission denied"})"});
    auto [denied, deniedTask] = openStream({.url = server.url("/denied")});
    ASSERT_TRUE(test::pumpUntil([&] { return denied->completion.has_value(); }));
    EXPECT_FALSE(denied->completion->error);
    EXPECT_EQ(denied->head->statusCode, 401);
    EXPECT_EQ(denied->received, R"({"error":"Permission denied"})");
}

TEST_F(HttpTransportTest, AStreamTimesOutOnlyAfterAQuietStretch)
{
    test::VirtualClock clock;
    auto stream = server.expectStream("GET", "/events");
    auto [events, task] = openStream({.url = server.url("/events")});
    ASSERT_TRUE(test::pumpUntil([&] { return events->head.has_value(); }));

    clock.advance(platform::seconds(50));
    stream->send("event: keep-alive\ndata: null\n\n");
    ASSERT_TRUE(test::pumpUntil([&] { return events->chunks > 0; }));

    clock.advance(platform::seconds(50)); // 100 s since it opened, 50 s since the last bytes
    test::pumpEvents();
    EXPECT_FALSE(events->completion);

    clock.advance(platform::seconds(11));
    ASSERT_TRUE(test::pumpUntil([&] { return events->completion.has_value(); }));
    EXPECT_EQ(kindOf(*events->completion), HttpErrorKind::timedOut);
    ASSERT_TRUE(events->completion->response);
    EXPECT_EQ(events->completion->response->statusCode, 200);
    EXPECT_TRUE(test::pumpUntil([&] { return stream->clientClosed(); }));
}

TEST_F(HttpTransportTest, CallsFromAnotherThreadCompleteOnTheMainThread)
{
    server.expect("GET", "/a", {.status = 200, .body = "a"});
    auto slot = std::make_shared<std::optional<std::pair<bool, HttpOutcome>>>();
    std::thread worker([&] {
        transport.send({.url = server.url("/a")},
                       [slot](HttpOutcome o) { *slot = std::pair(dispatch::isMainThread(), std::move(o)); });
    });
    worker.join();
    ASSERT_TRUE(test::pumpUntil([&] { return slot->has_value(); }));
    EXPECT_TRUE((*slot)->first);
    EXPECT_EQ((*slot)->second.body, "a");

    // Cancelled on that thread before it could start: it never starts.
    bool called = false;
    std::thread canceller([&] {
        auto task = transport.send({.url = server.url("/never")}, [&](HttpOutcome) { called = true; });
        task->cancel();
    });
    canceller.join();
    test::pumpEvents(10);
    EXPECT_FALSE(called);
}

TEST_F(HttpTransportTest, DestroyingTheTransportAbortsSilently)
{
    server.expect("GET", "/held", {.hold = true});
    bool called = false;
    {
        QtHttpTransport local;
        local.send({.url = server.url("/held")}, [&](HttpOutcome) { called = true; });
        ASSERT_TRUE(test::pumpUntil([&] { return server.requestCount() == 1; }));
    }
    test::pumpEvents(10);
    EXPECT_FALSE(called);
}

TEST_F(HttpTransportTest, ErrorTextsCarryNoCredentialsOrQuery)
{
    server.expect("GET", "/drop", {.body = "0123456789", .drop = Drop::midBody});
    server.expect("GET", "/hold", {.hold = true});
    const std::string port = std::to_string(server.port());
    const std::string secrets = "?auth=ID-SECRET#euat=FRAGMENT-SECRET";

    const QUrl urls[] = {
        QUrl(QString::fromStdString("http://user:PASSWORD@127.0.0.1:" + port + "/drop" + secrets)),
        QUrl(QString::fromStdString("http://127.0.0.1:" + port + "/hold" + secrets)),
        QUrl(QString::fromStdString("http://10.0.0.1/refused" + secrets)),
    };
    for (const auto& url : urls) {
        SCOPED_TRACE(url.path().toStdString());
        const auto outcome = fetch({.url = url, .timeout = platform::seconds(0.2)});
        ASSERT_TRUE(outcome.error);
        const std::string text = outcome.error->description();
        EXPECT_NE(text.find(url.path().toStdString()), std::string::npos) << text;
        for (const char* secret : {"ID-SECRET", "FRAGMENT-SECRET", "PASSWORD", "user"})
            EXPECT_EQ(text.find(secret), std::string::npos) << text;
    }
}

TEST_F(HttpTransportTest, LoopbackNeverGoesThroughAProxyOtherHostsDo)
{
    LoopbackServer proxy;
    proxy.expect("CONNECT", "far.example:443", {.status = 403}, LoopbackServer::anyTimes);
    QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::HttpProxy, "127.0.0.1", static_cast<quint16>(proxy.port())));
    struct Restore {
        ~Restore() { QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::NoProxy)); }
    } restore;
    server.expect("GET", "/direct", {.status = 200, .body = "direct"});

    EXPECT_EQ(fetch({.url = server.url("/direct")}).body, "direct");

    const auto far = fetch({.url = QUrl("https://far.example/graphql")});
    EXPECT_TRUE(far.error);
    ASSERT_GE(proxy.requestCount(), 1u);
    EXPECT_EQ(proxy.requests()[0].method, "CONNECT");
}

TEST_F(HttpTransportTest, ParallelRequestsKeepTheirOwnAnswers)
{
    constexpr int count = 24;
    std::vector<Pending> pending;
    for (int i = 0; i < count; ++i) {
        const std::string path = "/n/" + std::to_string(i);
        // Every third one is slow, so answers come back out of order.
        server.expect("POST", path, {.status = 200, .headers = {{"X-Index", std::to_string(i)}},
                                     .body = "answer " + std::to_string(i),
                                     .delay = std::chrono::milliseconds(i % 3 == 0 ? 20 : 0)});
        pending.push_back(start({.method = "POST", .url = server.url(path), .body = "question " + std::to_string(i)}));
    }
    ASSERT_TRUE(test::pumpUntil([&] { return std::all_of(pending.begin(), pending.end(), [](const Pending& p) { return p.done(); }); }));
    for (int i = 0; i < count; ++i) {
        SCOPED_TRACE(i);
        auto& outcome = pending[static_cast<std::size_t>(i)].outcome();
        ASSERT_FALSE(outcome.error) << outcome.error->description();
        EXPECT_EQ(outcome.response->headers.value("x-index"), std::to_string(i));
        EXPECT_EQ(outcome.body, "answer " + std::to_string(i));
    }
    for (const auto& r : server.requests())
        EXPECT_EQ(r.body, "question " + r.path.substr(3));
}

TEST_F(HttpTransportTest, CancellingARequestInFlightSilencesIt)
{
    server.expect("GET", "/held", {.status = 200, .body = "late", .hold = true});
    Pending pending = start({.url = server.url("/held")});
    ASSERT_TRUE(test::pumpUntil([&] { return server.requestCount() == 1; }));

    pending.task->cancel();
    server.releaseHeld();
    test::pumpEvents(10);
    EXPECT_FALSE(pending.done());

    // The transport is still good for the next one.
    server.expect("GET", "/next", {.status = 200, .body = "next"});
    EXPECT_EQ(fetch({.url = server.url("/next")}).body, "next");
}
