#include "support/LogCapture.h"
#include "support/LoopbackServer.h"
#include "support/Pump.h"
#include "support/RealtimeSandbox.h"
#include "support/RealtimeSandboxTest.h"
#include "support/VirtualClock.h"
#include "platform/rtdb/RealtimeDatabase.h"
#include "platform/rtdb/RtdbError.h"

#include <gtest/gtest.h>

using namespace molvan;
using namespace molvan::rtdb;
using molvan::test::pumpUntil;
using Json = molvan::test::RealtimeSandbox::Json;

namespace {

RtdbErrorKind kindOf(const ErrorPtr& error)
{
    auto rtdb = std::dynamic_pointer_cast<const RtdbError>(error);
    EXPECT_TRUE(rtdb) << (error ? error->description() : "no error");
    return rtdb ? rtdb->kind() : RtdbErrorKind::protocol;
}

// Lets virtual time pass in small steps while the real loopback traffic runs, until `done`.
bool advanceUntil(test::VirtualClock& clock, const std::function<bool()>& done)
{
    return pumpUntil([&] {
        if (done())
            return true;
        clock.advance(platform::seconds(0.25));
        return false;
    });
}

class RealtimeDatabaseTest : public test::RealtimeSandboxTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(RealtimeSandboxTest::SetUp());
        db = RealtimeDatabase::create(sandbox.app());
        messages = *DatabasePath::make({"users", "u1", "messages"});
    }

    // Signs in with the session token of `uid`; the outcome.
    Result<void> signIn(const std::string& token)
    {
        std::optional<Result<void>> outcome;
        db->signIn(token, [&](Result<void> r) { outcome = std::move(r); });
        EXPECT_TRUE(pumpUntil([&] { return outcome.has_value(); }));
        return outcome.value_or(std::unexpected(makeError("no answer")));
    }

    // Observes `messages`, recording snapshots and the cancel error.
    RealtimeDatabase::ObserverHandle watch()
    {
        return db->observe(messages, [this](const DataSnapshot& s) { snapshots.push_back(s.value); },
            [this](ErrorPtr e) { cancelled = std::move(e); });
    }

    bool waitForSnapshots(std::size_t n) { return pumpUntil([&] { return snapshots.size() >= n; }); }

    // Outlives the client, whose requests hold timers on it.
    std::optional<test::VirtualClock> clock;
    std::shared_ptr<RealtimeDatabase> db;
    DatabasePath messages;
    std::vector<json::Value> snapshots;
    ErrorPtr cancelled;
};

} // namespace

TEST_F(RealtimeDatabaseTest, SignsInAndSeesTheValueArrive)
{
    ASSERT_TRUE(signIn(test::RealtimeSandbox::customToken("u1")));
    EXPECT_TRUE(db->isSignedIn());
    watch();
    ASSERT_TRUE(waitForSnapshots(1));
    EXPECT_TRUE(snapshots[0].is_null()); // nothing there yet: the first snapshot does not exist

    sandbox.put("users/u1/messages/m1", {{"id", "m1"}, {"message_data", {{"orderID", "EC-1"}}}});
    ASSERT_TRUE(waitForSnapshots(2));
    EXPECT_EQ(snapshots[1], (json::Value{{"m1", {{"id", "m1"}, {"message_data", {{"orderID", "EC-1"}}}}}}));

    // A write elsewhere in the branch is no change here.
    sandbox.put("users/u1/other", 1);
    sandbox.put("users/u1/messages/m2", "two");
    ASSERT_TRUE(waitForSnapshots(3));
    EXPECT_EQ(snapshots[2]["m2"], "two");
    EXPECT_EQ(snapshots.size(), 3u);

    const Json signIns = sandbox.requests("RTDB_SIGN_IN");
    ASSERT_EQ(signIns.size(), 1u);
    EXPECT_EQ(json::Value::parse(signIns[0]["json"].dump()),
        (json::Value{{"token", "sbx-session-token-u1"}, {"returnSecureToken", true}}));
    EXPECT_EQ(signIns[0]["params"]["key"], "sandbox-api-key");
    const Json gets = sandbox.requests("RTDB_GET");
    ASSERT_GE(gets.size(), 1u);
    EXPECT_EQ(gets[0]["path"], "/rtdb/users/u1/messages.json");
    EXPECT_EQ(gets[0]["params"]["auth"].get<std::string>().rfind("sbx-id-u1-", 0), 0u);
}

TEST_F(RealtimeDatabaseTest, ReusesAValidIDTokenForTheSameCustomToken)
{
    ASSERT_TRUE(signIn(test::RealtimeSandbox::customToken("u1")));
    ASSERT_TRUE(signIn(test::RealtimeSandbox::customToken("u1")));
    EXPECT_EQ(sandbox.requests("RTDB_SIGN_IN").size(), 1u);
}

TEST_F(RealtimeDatabaseTest, ReportsARefusedSignInAndTouchesNoData)
{
    struct Case {
        const char* name;
        std::string token;
        std::string hooks;
    };
    for (const Case& c : std::vector<Case>{{"unknown token", "forged", ""},
             {"service refuses", test::RealtimeSandbox::customToken("u1"), R"({"rejectSignIns": 1})"},
             {"no token", "", ""}}) {
        if (!c.hooks.empty())
            sandbox.hooks(c.hooks);
        auto result = signIn(c.token);
        ASSERT_FALSE(result) << c.name;
        EXPECT_EQ(kindOf(result.error()), RtdbErrorKind::signInFailed) << c.name;
        EXPECT_FALSE(db->isSignedIn());
    }
    // Neither a write nor an observation goes out without an ID token.
    std::optional<ErrorPtr> written;
    db->setValue(*messages.child("r1"), "x", [&](ErrorPtr e) { written = e; });
    watch();
    ASSERT_TRUE(pumpUntil([&] { return written.has_value() && cancelled; }));
    EXPECT_EQ(kindOf(*written), RtdbErrorKind::notSignedIn);
    EXPECT_EQ(kindOf(cancelled), RtdbErrorKind::notSignedIn);
    EXPECT_TRUE(sandbox.requests("RTDB_PUT").empty());
    EXPECT_TRUE(sandbox.requests("RTDB_GET").empty());
}

TEST_F(RealtimeDatabaseTest, WritesWithAndWithoutCompletion)
{
    ASSERT_TRUE(signIn(test::RealtimeSandbox::customToken("u1")));
    std::optional<ErrorPtr> written;
    db->setValue(*messages.child("r1"), "{\"id\":\"r1\"}", [&](ErrorPtr e) { written = e; });
    ASSERT_TRUE(pumpUntil([&] { return written.has_value(); }));
    EXPECT_EQ(*written, nullptr);
    EXPECT_EQ(sandbox.value("users/u1/messages/r1"), "{\"id\":\"r1\"}");

    db->setValue(*messages.child("r2"), json::Value{{"a", 1}});
    ASSERT_TRUE(pumpUntil([&] { return sandbox.value("users/u1/messages/r2") == Json{{"a", 1}}; }));

    // Another user's branch is refused by the database.
    written.reset();
    db->setValue(*DatabasePath::make({"users", "u2", "messages", "r1"}), "x", [&](ErrorPtr e) { written = e; });
    ASSERT_TRUE(pumpUntil([&] { return written.has_value(); }));
    EXPECT_EQ(kindOf(*written), RtdbErrorKind::permissionDenied);
}

TEST_F(RealtimeDatabaseTest, AFailedWriteReportsItsStatus)
{
    ASSERT_TRUE(signIn(test::RealtimeSandbox::customToken("u1")));
    sandbox.hooks(R"({"failWrites": 1, "failStatus": 503})");
    std::optional<ErrorPtr> written;
    db->setValue(*messages.child("r1"), "x", [&](ErrorPtr e) { written = e; });
    ASSERT_TRUE(pumpUntil([&] { return written.has_value(); }));
    ASSERT_NE(*written, nullptr);
    EXPECT_EQ(kindOf(*written), RtdbErrorKind::serverError);
    EXPECT_NE((*written)->description().find("503"), std::string::npos);
    EXPECT_TRUE(sandbox.value("users/u1/messages/r1").is_null());
}

TEST_F(RealtimeDatabaseTest, CancelEndsTheObservation)
{
    ASSERT_TRUE(signIn(test::RealtimeSandbox::customToken("u1")));
    watch();
    ASSERT_TRUE(waitForSnapshots(1));
    sandbox.hooks(R"({"event": "cancel"})");
    ASSERT_TRUE(pumpUntil([&] { return cancelled != nullptr; }));
    EXPECT_EQ(kindOf(cancelled), RtdbErrorKind::permissionDenied);
    EXPECT_EQ(db->observerCount(), 0u);
}

TEST_F(RealtimeDatabaseTest, AuthRevokedSignsInAgainAndKeepsObserving)
{
    ASSERT_TRUE(signIn(test::RealtimeSandbox::customToken("u1")));
    watch();
    ASSERT_TRUE(waitForSnapshots(1));
    sandbox.hooks(R"({"event": "auth_revoked"})"); // also voids every ID token the fake issued
    ASSERT_TRUE(pumpUntil([&] { return sandbox.requests("RTDB_SIGN_IN").size() == 2 && sandbox.openStreams() == 1; }));
    sandbox.put("users/u1/messages/m1", "props");
    ASSERT_TRUE(waitForSnapshots(2));
    EXPECT_EQ(snapshots.back(), (json::Value{{"m1", "props"}}));
    EXPECT_EQ(cancelled, nullptr);
}

TEST_F(RealtimeDatabaseTest, ADroppedStreamReconnectsAfterABackOff)
{
    clock.emplace();
    ASSERT_TRUE(signIn(test::RealtimeSandbox::customToken("u1")));
    watch();
    ASSERT_TRUE(waitForSnapshots(1));
    sandbox.hooks(R"({"event": "drop"})");
    ASSERT_TRUE(pumpUntil([&] { return sandbox.openStreams() == 0; }));
    test::pumpEvents(20);
    EXPECT_EQ(sandbox.openedStreams(), 1); // not before the back-off
    ASSERT_TRUE(advanceUntil(*clock, [&] { return sandbox.openStreams() == 1; }));
    sandbox.put("users/u1/messages/m1", "after");
    ASSERT_TRUE(waitForSnapshots(2));
    EXPECT_EQ(snapshots.back(), (json::Value{{"m1", "after"}}));
    EXPECT_EQ(cancelled, nullptr);
}

TEST_F(RealtimeDatabaseTest, GivesUpAfterRepeatedDrops)
{
    clock.emplace();
    ASSERT_TRUE(signIn(test::RealtimeSandbox::customToken("u1")));
    watch();
    ASSERT_TRUE(waitForSnapshots(1));
    // Each new stream ends again; the reconnects bring the same (empty) value, no change, so the ends
    // in a row count up to the limit.
    for (int opened = 1; opened <= RealtimeDatabase::kMaxReconnects + 1; ++opened) {
        ASSERT_TRUE(advanceUntil(*clock, [&] { return sandbox.openedStreams() == opened && sandbox.openStreams() == 1; }))
            << opened;
        sandbox.hooks(R"({"event": "end"})");
    }
    ASSERT_TRUE(advanceUntil(*clock, [&] { return cancelled != nullptr; }));
    EXPECT_EQ(kindOf(cancelled), RtdbErrorKind::network);
    EXPECT_EQ(snapshots.size(), 1u);
    EXPECT_EQ(sandbox.openedStreams(), RealtimeDatabase::kMaxReconnects + 1);
}

TEST_F(RealtimeDatabaseTest, FollowsARedirectAndPutsTheAuthBack)
{
    ASSERT_TRUE(signIn(test::RealtimeSandbox::customToken("u1")));
    sandbox.hooks(R"({"redirectStreams": 1})");
    watch();
    ASSERT_TRUE(waitForSnapshots(1));
    const Json gets = sandbox.requests("RTDB_GET");
    ASSERT_EQ(gets.size(), 2u);
    EXPECT_FALSE(gets[0]["params"].contains("ns"));
    EXPECT_EQ(gets[1]["params"]["ns"], "sandbox-redirected");
    EXPECT_TRUE(gets[1]["params"].contains("auth")); // the fake refuses a stream without it
    sandbox.put("users/u1/messages/m1", 1);
    ASSERT_TRUE(waitForSnapshots(2));
}

TEST_F(RealtimeDatabaseTest, RemovedObserversHearNothingMore)
{
    ASSERT_TRUE(signIn(test::RealtimeSandbox::customToken("u1")));
    watch();
    watch();
    ASSERT_TRUE(waitForSnapshots(2));
    ASSERT_TRUE(pumpUntil([&] { return sandbox.openStreams() == 2; }));
    db->removeAllObservers(messages);
    EXPECT_EQ(db->observerCount(), 0u);
    ASSERT_TRUE(pumpUntil([&] { return sandbox.openStreams() == 0; }));
    sandbox.put("users/u1/messages/m1", 1);
    test::pumpEvents(20);
    EXPECT_EQ(snapshots.size(), 2u);
    EXPECT_EQ(cancelled, nullptr);
}

TEST_F(RealtimeDatabaseTest, AnObserverRemovedBeforeItsSignInNeverStarts)
{
    // Signed in once, then the token is revoked: the observation has to sign in again, and is removed
    // while that sign-in is on its way.
    ASSERT_TRUE(signIn(test::RealtimeSandbox::customToken("u1")));
    watch();
    ASSERT_TRUE(waitForSnapshots(1));
    // The second sign-in is answered late, so the removal surely comes while it is on its way (without
    // the hold, a quick answer could open the stream before the test removes the observer).
    sandbox.faults(R"({"operation": "RTDB_SIGN_IN", "delayMs": 400})");
    sandbox.hooks(R"({"event": "auth_revoked"})");
    ASSERT_TRUE(pumpUntil([&] { return sandbox.requests("RTDB_SIGN_IN").size() == 2; }));
    db->removeAllObservers(messages);
    // Let the late answer arrive and be handled; nothing may open a stream for the removed observer.
    pumpUntil([] { return false; }, std::chrono::milliseconds(800));
    test::pumpEvents(20);
    EXPECT_EQ(sandbox.openStreams(), 0);
    EXPECT_EQ(sandbox.openedStreams(), 1);
}

TEST_F(RealtimeDatabaseTest, NoTokenOrKeyReachesTheLog)
{
    test::LogCapture logs;
    ASSERT_TRUE(signIn(test::RealtimeSandbox::customToken("u1")));
    sandbox.hooks(R"({"failWrites": 1})");
    std::optional<ErrorPtr> written;
    db->setValue(*messages.child("r1"), "x", [&](ErrorPtr e) { written = e; });
    ASSERT_TRUE(pumpUntil([&] { return written.has_value(); }));
    const std::string texts = logs.all() + ((*written) ? (*written)->description() : "");
    for (const char* secret : {"sbx-session-token", "sbx-id-", "sandbox-api-key", "auth="})
        EXPECT_EQ(texts.find(secret), std::string::npos) << secret;
}

// Protocol details the fake does not produce, from a scripted stream.
TEST(RealtimeDatabaseProtocol, PatchKeepAliveAndSplitEvents)
{
    test::LoopbackServer server;
    server.expect("POST", "/id/v1/accounts:signInWithCustomToken",
        {.status = 200, .headers = {{"Content-Type", "application/json"}}, .body = R"({"idToken":"t1","expiresIn":"3600"})"});
    auto stream = server.expectStream("GET", "/db/users/u1/messages.json");
    auto db = RealtimeDatabase::create({.databaseURL = server.url("/db"), .authBaseURL = server.url("/id"), .apiKey = "k"});
    std::optional<Result<void>> signedIn;
    db->signIn("custom", [&](Result<void> r) { signedIn = r; });
    ASSERT_TRUE(pumpUntil([&] { return signedIn.has_value(); }));
    ASSERT_TRUE(*signedIn);

    std::vector<json::Value> snapshots;
    (void)db->observe(*DatabasePath::make({"users", "u1", "messages"}), [&](const DataSnapshot& s) { snapshots.push_back(s.value); });
    ASSERT_TRUE(pumpUntil([&] { return stream->isOpen(); }));
    stream->send("event: put\ndata: {\"path\":\"/\",\"data\":{\"a\":1}}\n\n");
    stream->send("event: keep-alive\ndata: null\n\n");
    stream->send("event: patch\ndata: {\"path\":\"/\",");
    stream->send("\"data\":{\"b\":2,\"a\":null}}\r\n\r\n");
    stream->send("event: put\ndata: {\"path\":\"/b\",\"data\":2}\n\n"); // no change: no snapshot
    stream->send("event: put\ndata: {\"path\":\"/c\",\"data\":3}\n\n");
    ASSERT_TRUE(pumpUntil([&] { return snapshots.size() >= 3; }));
    test::pumpEvents(5);
    ASSERT_EQ(snapshots.size(), 3u);
    EXPECT_EQ(snapshots[0], (json::Value{{"a", 1}}));
    EXPECT_EQ(snapshots[1], (json::Value{{"b", 2}}));
    EXPECT_EQ(snapshots[2], (json::Value{{"b", 2}, {"c", 3}}));

    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].header("Accept"), "text/event-stream");
    EXPECT_EQ(requests[1].query, "auth=t1");
    db->removeAllObservers(*DatabasePath::make({"users", "u1", "messages"}));
    ASSERT_TRUE(pumpUntil([&] { return stream->clientClosed(); }));
}

TEST(RealtimeDatabaseProtocol, RefusesARedirectToAnotherOriginAndMalformedEvents)
{
    test::LoopbackServer server;
    test::LoopbackServer elsewhere;
    elsewhere.tolerateUnexpected();
    server.expect("POST", "/id/v1/accounts:signInWithCustomToken",
        {.status = 200, .body = R"({"idToken":"t1"})"});
    server.expect("GET", "/db/a.json",
        {.status = 307, .headers = {{"Location", elsewhere.url("/db/a.json").toString().toStdString()}}});
    auto bad = server.expectStream("GET", "/db/b.json");
    auto db = RealtimeDatabase::create({.databaseURL = server.url("/db"), .authBaseURL = server.url("/id"), .apiKey = "k"});
    std::optional<Result<void>> signedIn;
    db->signIn("custom", [&](Result<void> r) { signedIn = r; });
    ASSERT_TRUE(pumpUntil([&] { return signedIn.has_value(); }));

    ErrorPtr redirected;
    ErrorPtr malformed;
    (void)db->observe(*DatabasePath::make({"a"}), [](const DataSnapshot&) { ADD_FAILURE(); }, [&](ErrorPtr e) { redirected = e; });
    (void)db->observe(*DatabasePath::make({"b"}), [](const DataSnapshot&) { ADD_FAILURE(); }, [&](ErrorPtr e) { malformed = e; });
    ASSERT_TRUE(pumpUntil([&] { return bad->isOpen(); }));
    bad->send("event: put\ndata: {\"data\":1}\n\n");
    ASSERT_TRUE(pumpUntil([&] { return redirected && malformed; }));
    EXPECT_EQ(kindOf(redirected), RtdbErrorKind::network);
    EXPECT_EQ(kindOf(malformed), RtdbErrorKind::protocol);
    EXPECT_EQ(elsewhere.requestCount(), 0u);
}

TEST(RealtimeDatabaseProtocol, RefusesAnUnsafeConfiguration)
{
    auto db = RealtimeDatabase::create(
        {.databaseURL = QUrl("http://db.example"), .authBaseURL = QUrl("https://id.example"), .apiKey = "k"});
    std::optional<Result<void>> signedIn;
    db->signIn("custom", [&](Result<void> r) { signedIn = r; });
    ASSERT_TRUE(pumpUntil([&] { return signedIn.has_value(); }));
    ASSERT_FALSE(*signedIn);
    EXPECT_EQ(kindOf(signedIn->error()), RtdbErrorKind::notConfigured);
}
