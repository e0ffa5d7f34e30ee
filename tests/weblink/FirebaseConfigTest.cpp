#include "config/MessageData.h"
#include "support/BusSpy.h"
#include "support/Pump.h"
#include "support/RealtimeSandbox.h"
#include "support/RealtimeSandboxTest.h"
#include "weblink/firebase/FirebaseConfig.h"
#include "weblink/firebase/FirebaseError.h"

#include <gtest/gtest.h>

using namespace molvan;
using molvan::test::pumpUntil;
using SJson = molvan::test::RealtimeSandbox::Json;

namespace {

// The props envelope as the web button writes it: a string value holding the envelope's JSON text.
SJson propsEnvelope(const std::string& id, SJson data = {{"orderID", "EC-1"}, {"facilitatorAccessToken", "fat-1"},
                                               {"buttonSessionID", "bs-1"}, {"commit", true}, {"pageUrl", "https://shop.example/cart"}})
{
    return SJson(SJson{{"id", id}, {"name", "setProps"}, {"message_data", std::move(data)}}.dump());
}

class FirebaseConfigTest : public test::RealtimeSandboxTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(RealtimeSandboxTest::SetUp());
        database = rtdb::RealtimeDatabase::create(sandbox.app());
        link = FirebaseConfig::create(database, "u1");
        link->setPropsSink([this](const MessageData& p) { props.push_back(p); });
    }

    // Starts the props watch with a fresh token; records the callback's calls.
    void watch(const std::string& token = test::RealtimeSandbox::customToken("u1"))
    {
        link->webSocketAuthentication()(token);
        link->observeForSetPropsMessageClosure()([this](ErrorPtr error) {
            answers.push_back(error);
            propsEventBeforeAnswer = spy.events().size();
        });
    }

    // Props read, templates made.
    void receiveProps()
    {
        watch();
        ASSERT_TRUE(pumpUntil([&] { return sandbox.openStreams() == 1; }));
        sandbox.put("users/u1/messages/p1", propsEnvelope("p1"));
        ASSERT_TRUE(pumpUntil([&] { return !answers.empty(); }));
        ASSERT_EQ(answers[0], nullptr);
    }

    // The reply stored under the template's id, parsed from its string value.
    SJson storedReply(const std::optional<PropSettings>& reply)
    {
        if (!reply)
            return nullptr;
        const SJson value = sandbox.value("users/u1/messages/" + reply->id);
        if (!value.is_string())
            return value;
        return SJson::parse(value.get<std::string>(), nullptr, false);
    }

    test::BusSpy spy{EventType::firebaseSetProps, EventType::onApproveRTDBMessage};
    std::shared_ptr<rtdb::RealtimeDatabase> database;
    std::shared_ptr<FirebaseConfig> link;
    std::vector<MessageData> props;
    std::vector<ErrorPtr> answers;
    std::size_t propsEventBeforeAnswer = 99;
};

} // namespace

TEST_F(FirebaseConfigTest, PropsArriveAfterTheEmptyFirstSnapshot)
{
    receiveProps();
    ASSERT_EQ(props.size(), 1u);
    EXPECT_EQ(props[0], (MessageData{.orderID = "EC-1", .facilitatorAccessToken = "fat-1", .buttonSessionID = "bs-1",
                            .buttonVersion = "", .forceEligible = false, .commit = true, .pageUrl = "https://shop.example/cart"}));
    // The callback runs first, then the bus hears the props.
    EXPECT_EQ(propsEventBeforeAnswer, 0u);
    ASSERT_EQ(spy.kinds(), (std::vector{EventType::firebaseSetProps}));
    const auto* event = spy.last<EventTypeData::firebaseSetProps>();
    ASSERT_TRUE(event && event->result);
    EXPECT_TRUE(*event->result);
    // The watch is over, and the three reply templates exist with ids of their own.
    ASSERT_TRUE(pumpUntil([&] { return sandbox.openStreams() == 0; }));
    ASSERT_TRUE(link->onApproveReply() && link->onCancelReply() && link->onErrorReply());
    EXPECT_NE(link->onApproveReply()->id, "p1");
    EXPECT_NE(link->onApproveReply()->id, link->onCancelReply()->id);
    // More messages change nothing: one answer per watch.
    sandbox.put("users/u1/messages/p2", propsEnvelope("p2"));
    test::pumpEvents(10);
    EXPECT_EQ(answers.size(), 1u);
    EXPECT_EQ(props.size(), 1u);
}

TEST_F(FirebaseConfigTest, PropsAlreadyThereAreReadAtOnce)
{
    sandbox.put("users/u1/messages/p1", propsEnvelope("p1"));
    watch();
    ASSERT_TRUE(pumpUntil([&] { return !answers.empty(); }));
    EXPECT_EQ(answers[0], nullptr);
    ASSERT_EQ(props.size(), 1u);
    EXPECT_EQ(props[0].orderID, "EC-1");
}

// The checkout's start waits for the watch's answer: a link that cannot watch says so, once, and sends
// nothing.
TEST_F(FirebaseConfigTest, WithoutUIDDatabaseOrTokenItReadsNothingAndSaysWhy)
{
    struct Case {
        const char* name;
        std::shared_ptr<FirebaseConfig> link;
        std::string token;
        const char* why;
    };
    const std::vector<Case> cases{
        {"no token", FirebaseConfig::create(database, "u1"), "", "no database or session token"},
        {"no session UID", FirebaseConfig::create(database, ""), test::RealtimeSandbox::customToken("u1"), "not a valid key"},
        {"no database", FirebaseConfig::create(nullptr, "u1"), test::RealtimeSandbox::customToken("u1"),
         "no database or session token"},
    };
    std::vector<std::vector<ErrorPtr>> answered(cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        if (!c.token.empty())
            c.link->webSocketAuthentication()(c.token);
        c.link->observeForSetPropsMessageClosure()([&answered, i](ErrorPtr e) { answered[i].push_back(e); });
        EXPECT_TRUE(answered[i].empty()) << c.name; // never from inside the call
        c.link->onErrorRTDBMessageClosure()(OnError{.message = "x"});
        c.link->onApproveRTDBMessageClosure()(OnApprove{.orderID = "EC-1"});
        c.link->stopObservingForSetPropsMessageClosure()();
    }
    test::pumpEvents(20);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        ASSERT_EQ(answered[i].size(), 1u) << cases[i].name;
        ASSERT_NE(answered[i][0], nullptr) << cases[i].name;
        EXPECT_NE(answered[i][0]->localizedDescription().find(cases[i].why), std::string::npos)
            << cases[i].name << ": " << answered[i][0]->localizedDescription();
    }
    EXPECT_TRUE(sandbox.requests("RTDB_SIGN_IN").empty());
    EXPECT_TRUE(spy.events().empty());
}

// Every road that ends a watch before its props answers it: a newer watch, a stop, the link going.
TEST_F(FirebaseConfigTest, AWatchEndedBeforeItsPropsIsAnsweredOnce)
{
    // A database nobody listens for: the watches end before any sign-in could answer, and nothing reaches
    // the sandbox the other tests share.
    const rtdb::RealtimeApp nowhere{.databaseURL = QUrl("http://127.0.0.1:9/rtdb"),
                                    .authBaseURL = QUrl("http://127.0.0.1:9/identity"), .apiKey = "key"};
    auto other = FirebaseConfig::create(rtdb::RealtimeDatabase::create(nowhere), "u1");
    other->webSocketAuthentication()(test::RealtimeSandbox::customToken("u1"));
    std::vector<ErrorPtr> replaced, stopped, gone, afterGone;
    auto observe = other->observeForSetPropsMessageClosure();
    observe([&](ErrorPtr e) { replaced.push_back(e); });
    observe([&](ErrorPtr e) { stopped.push_back(e); }); // replaces the first
    other->stopObservingForSetPropsMessageClosure()();
    observe([&](ErrorPtr e) { gone.push_back(e); });
    other.reset();
    observe([&](ErrorPtr e) { afterGone.push_back(e); });
    EXPECT_TRUE(replaced.empty() && stopped.empty() && gone.empty() && afterGone.empty()); // never from inside a call
    ASSERT_TRUE(pumpUntil([&] { return !replaced.empty() && !stopped.empty() && !gone.empty() && !afterGone.empty(); }));
    test::pumpEvents(20);
    for (const auto* answers : {&replaced, &stopped, &gone, &afterGone}) {
        ASSERT_EQ(answers->size(), 1u);
        ASSERT_NE(answers->front(), nullptr);
        EXPECT_EQ(answers->front()->localizedDescription(), "The watch for the web button's props ended before they came");
    }
    EXPECT_TRUE(props.empty());
}

TEST_F(FirebaseConfigTest, RefusesASessionUIDThatIsNoDatabaseKey)
{
    for (const std::string uid : {"u1/../u2", "u.1", "u#1"}) {
        auto bad = FirebaseConfig::create(database, uid);
        bad->webSocketAuthentication()(test::RealtimeSandbox::customToken("u1"));
        ErrorPtr error;
        bad->observeForSetPropsMessageClosure()([&](ErrorPtr e) { error = e; });
        ASSERT_TRUE(pumpUntil([&] { return error != nullptr; })) << uid;
    }
    EXPECT_TRUE(sandbox.requests("RTDB_SIGN_IN").empty());
}

TEST_F(FirebaseConfigTest, ASignInFailureReachesTheCallback)
{
    watch("forged-token");
    ASSERT_TRUE(pumpUntil([&] { return !answers.empty(); }));
    ASSERT_NE(answers[0], nullptr);
    EXPECT_NE(answers[0]->description().find("sign-in"), std::string::npos);
    EXPECT_TRUE(props.empty());
    EXPECT_TRUE(sandbox.requests("RTDB_GET").empty());
}

TEST_F(FirebaseConfigTest, UnreadablePropsReachTheCallbackWithTheirText)
{
    watch();
    ASSERT_TRUE(pumpUntil([&] { return sandbox.openStreams() == 1; }));
    sandbox.put("users/u1/messages/p1", propsEnvelope("p1", {{"orderID", 42}, {"facilitatorAccessToken", "f"}}));
    ASSERT_TRUE(pumpUntil([&] { return !answers.empty(); }));
    ASSERT_NE(answers[0], nullptr);
    EXPECT_EQ(answers[0]->localizedDescription(), "Properties types of SetProps are not what we expected");
    EXPECT_TRUE(props.empty());
    EXPECT_TRUE(spy.events().empty());
    ASSERT_TRUE(pumpUntil([&] { return sandbox.openStreams() == 0; }));
}

TEST(FirebaseConfigProps, ReadsEnvelopesOrSaysWhyNot)
{
    using json::Value;
    const Value good = {{"id", "p1"}, {"message_data", {{"orderID", "EC-1"}, {"facilitatorAccessToken", "f"}}}};
    struct Case {
        const char* name;
        Value snapshot;
        std::optional<std::string> orderID; // absent: the error text below
        std::string error;
    };
    const std::vector<Case> cases{
        {"one envelope", good, "EC-1", ""},
        {"a map of envelopes as objects", Value{{"p1", good}}, "EC-1", ""},
        {"a map of envelopes as texts", Value{{"p1", good.dump()}}, "EC-1", ""},
        {"the last props envelope in key order wins",
            Value{{"a", good}, {"b", {{"id", "b"}, {"message_data", {{"orderID", "EC-2"}, {"facilitatorAccessToken", "f"}}}}}},
            "EC-2", ""},
        {"our own replies are skipped",
            Value{{"a", good}, {"z", {{"id", "z"}, {"name", "onApprove"}, {"message_data", {{"orderID", "EC-9"}, {"facilitatorAccessToken", "f"}}}}}},
            "EC-1", ""},
        {"the whole value as one JSON text", Value(good.dump()), "EC-1", ""},
        {"a number", Value(5), std::nullopt, "Cannot cast snapshot from Firebase to Data type"},
        {"an array", Value::array({good}), std::nullopt, "Cannot cast snapshot from Firebase to Data type"},
        {"a text that is no JSON object", Value("[1]"), std::nullopt, "Cannot cast to dictionary"},
        {"a wrong field type", Value{{"p1", {{"id", "p1"}, {"message_data", {{"orderID", "EC-1"}, {"facilitatorAccessToken", "f"}, {"commit", "yes"}}}}}},
            std::nullopt, "Properties types of SetProps are not what we expected"},
        {"a missing order", Value{{"id", "p1"}, {"message_data", {{"facilitatorAccessToken", "f"}}}}, std::nullopt,
            "Properties types of SetProps are not what we expected"},
        {"no envelope at all", Value{{"p1", 3}}, std::nullopt, "Properties types of SetProps are not what we expected"},
    };
    for (const Case& c : cases) {
        auto read = FirebaseConfig::readProps(c.snapshot);
        if (c.orderID) {
            ASSERT_TRUE(read) << c.name << ": " << read.error()->description();
            EXPECT_EQ(read->second.orderID, *c.orderID) << c.name;
        } else {
            ASSERT_FALSE(read) << c.name;
            EXPECT_EQ(read.error()->description(), c.error) << c.name;
            EXPECT_EQ(read.error()->domain(), "FirebaseError") << c.name;
        }
    }
    EXPECT_EQ(FirebaseError(FirebaseError::Kind::noSnapshot).description(), "No snapshot from Firebase message");
}

TEST_F(FirebaseConfigTest, RepliesAreStoredAsTheWebPageExpects)
{
    receiveProps();
    link->onApproveRTDBMessageClosure()(OnApprove{.orderID = "EC-1", .payerID = "P1", .paymentID = std::nullopt, .billingToken = std::nullopt});
    link->onCancelRTDBMessage()(OnCancel{.expressCheckoutToken = "EC-1"});
    link->onErrorRTDBMessageClosure()(OnError{.message = "Firebase took too long to send a message"});
    ASSERT_TRUE(pumpUntil([&] { return spy.count(EventType::onApproveRTDBMessage) == 1; }));
    ASSERT_TRUE(pumpUntil([&] { return storedReply(link->onCancelReply()).is_object() && storedReply(link->onErrorReply()).is_object(); }));

    struct Case {
        const std::optional<PropSettings>& reply;
        const char* name;
        SJson data;
    };
    for (const Case& c : std::vector<Case>{{link->onApproveReply(), "onApprove", {{"orderID", "EC-1"}, {"payerID", "P1"}}},
             {link->onCancelReply(), "onCancel", {{"expressCheckoutToken", "EC-1"}}},
             {link->onErrorReply(), "onError", {{"message", "Firebase took too long to send a message"}}}}) {
        const SJson stored = storedReply(c.reply);
        EXPECT_EQ(json::Value::parse(stored.dump()),
            json::Value::parse(SJson{{"id", c.reply->id}, {"name", c.name}, {"message_data", c.data}}.dump()))
            << stored.dump();
        EXPECT_TRUE(sandbox.value("users/u1/messages/" + c.reply->id).is_string()) << c.name; // a string value
    }
    // The props message is untouched by the replies.
    EXPECT_EQ(sandbox.value("users/u1/messages/p1"), propsEnvelope("p1"));
    test::pumpEvents(5);
    EXPECT_EQ(spy.count(EventType::onApproveRTDBMessage), 1u);
}

TEST_F(FirebaseConfigTest, AFailedApproveWriteFiresNothing)
{
    receiveProps();
    sandbox.hooks(R"({"failWrites": 1})");
    link->onApproveRTDBMessageClosure()(OnApprove{.orderID = "EC-1"});
    ASSERT_TRUE(pumpUntil([&] { return sandbox.requests("RTDB_PUT").size() == 1; }));
    test::pumpEvents(20);
    EXPECT_EQ(spy.count(EventType::onApproveRTDBMessage), 0u);
    EXPECT_TRUE(storedReply(link->onApproveReply()).is_null());
}

TEST_F(FirebaseConfigTest, NoReplyBeforePropsOrAfterTheLinkIsGone)
{
    link->webSocketAuthentication()(test::RealtimeSandbox::customToken("u1"));
    link->onErrorRTDBMessageClosure()(OnError{.message = "Firebase took too long to send a message"});
    link->onApproveRTDBMessageClosure()(OnApprove{.orderID = "EC-1"});
    test::pumpEvents(10);
    EXPECT_TRUE(sandbox.requests("RTDB_SIGN_IN").empty()); // no templates yet: nothing to send

    receiveProps();
    auto approve = link->onApproveRTDBMessageClosure();
    link.reset();
    approve(OnApprove{.orderID = "EC-1"});
    test::pumpEvents(10);
    EXPECT_TRUE(sandbox.requests("RTDB_PUT").empty());
    EXPECT_EQ(spy.count(EventType::onApproveRTDBMessage), 0u);
}

TEST_F(FirebaseConfigTest, StoppingDuringTheSignInMeansTheWatchNeverStarts)
{
    watch();
    link->stopObservingForSetPropsMessageClosure()();
    ASSERT_TRUE(pumpUntil([&] { return sandbox.requests("RTDB_SIGN_IN").size() == 1; }));
    sandbox.put("users/u1/messages/p1", propsEnvelope("p1"));
    test::pumpEvents(30);
    EXPECT_EQ(sandbox.openedStreams(), 0);
    // The watcher hears that its watch ended, once; never the props.
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_NE(answers[0], nullptr);
    EXPECT_TRUE(props.empty());
}

TEST_F(FirebaseConfigTest, TheWatchSurvivesARevokedSignIn)
{
    watch();
    ASSERT_TRUE(pumpUntil([&] { return sandbox.openStreams() == 1; }));
    sandbox.hooks(R"({"event": "auth_revoked"})");
    ASSERT_TRUE(pumpUntil([&] { return sandbox.openedStreams() == 2 && sandbox.openStreams() == 1; }));
    sandbox.put("users/u1/messages/p1", propsEnvelope("p1"));
    ASSERT_TRUE(pumpUntil([&] { return !answers.empty(); }));
    EXPECT_EQ(answers[0], nullptr);
    EXPECT_EQ(props.size(), 1u);
}

TEST_F(FirebaseConfigTest, ACancelledWatchReportsInsteadOfHanging)
{
    watch();
    ASSERT_TRUE(pumpUntil([&] { return sandbox.openStreams() == 1; }));
    sandbox.hooks(R"({"event": "cancel"})");
    ASSERT_TRUE(pumpUntil([&] { return !answers.empty(); }));
    ASSERT_NE(answers[0], nullptr);
    EXPECT_TRUE(props.empty());
}

TEST_F(FirebaseConfigTest, ASlowApproveWriteStillReportsWhenStored)
{
    receiveProps();
    sandbox.hooks(R"({"delayWritesMs": 300})");
    link->onApproveRTDBMessageClosure()(OnApprove{.orderID = "EC-1"});
    test::pumpEvents(3);
    EXPECT_EQ(spy.count(EventType::onApproveRTDBMessage), 0u); // the write is still on its way
    ASSERT_TRUE(pumpUntil([&] { return spy.count(EventType::onApproveRTDBMessage) == 1; }));
    EXPECT_TRUE(storedReply(link->onApproveReply()).is_object());
}
