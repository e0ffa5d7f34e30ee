#include "SandboxClient.h"

#include "logger/LoggerModule.h"

using namespace molvan::sandbox;
using namespace molvan::sandbox::test;

namespace {

const std::string kLoggerPath = LoggerModule::path;

Json trackingEntry(const std::string& type, const std::string& name)
{
    Json e = {{"type", type}, {"t", 12}, {"file", "Review.cpp"}, {"function", "show()"}, {"line", 7}};
    if (!name.empty())
        e["name"] = name;
    return e;
}

Json batchBody(const std::string& batchId, Json events)
{
    return {{"batchId", batchId}, {"context", {{"contextId", "EC-1"}, {"userAgent", "agent"}}}, {"events", std::move(events)}};
}

Json lgqBody()
{
    return {{"context", {{"contextId", "EC-1"}}},
        {"lgq", {{"merchantId", "M1"}, {"checkoutToken", "EC-1"}, {"universalLink", ""}, {"jsSession", false},
                    {"timestamp", "2026-01-01T00:00:00.000Z"}}}};
}

class SandboxLoggerTest : public SandboxTest {
protected:
    httplib::Result upload(const std::string& body, const std::string& contentType = "application/json")
    {
        return client->Post(kLoggerPath, body, contentType);
    }
    Json received()
    {
        auto res = client->Get("/__sandbox/logger");
        EXPECT_TRUE(res && res->status == 200);
        return res ? Json::parse(res->body) : Json();
    }
};

TEST_F(SandboxLoggerTest, AcceptsBothShapesAndListsWhatArrivedInOrder)
{
    Json vtra = {{"type", "vtra"}, {"level", "info"}, {"event", "page_transition"},
        {"timestamp", "2026-01-01T00:00:00.000Z"}, {"payload", {{"from", "REVIEW"}, {"to", "prepare_review"}}}, {"t", 40}};
    Json error = trackingEntry("err", "");
    error["errorType"] = "network";
    error["statusCode"] = 503;
    error["extras"] = Json::array({"a", "b"});

    auto lgq = upload(lgqBody().dump());
    ASSERT_TRUE(lgq);
    EXPECT_EQ(lgq->status, 200) << lgq->body;
    auto first = upload(batchBody("b-1", {trackingEntry("im", "review_shown"), vtra}).dump());
    ASSERT_TRUE(first);
    EXPECT_EQ(first->status, 200) << first->body;
    EXPECT_EQ(Json::parse(first->body)["events"], 2);
    auto second = upload(batchBody("b-2", {trackingEntry("cl", "process_review"), error}).dump(), "application/json; charset=utf-8");
    ASSERT_TRUE(second);
    EXPECT_EQ(second->status, 200) << second->body;

    const Json got = received();
    ASSERT_EQ(got["batches"].size(), 3u);
    EXPECT_EQ(got["batches"][0]["kind"], "lgq");
    EXPECT_EQ(got["batches"][0]["lgq"], lgqBody()["lgq"]);
    EXPECT_EQ(got["batches"][1]["batchId"], "b-1");
    EXPECT_EQ(got["batches"][1]["duplicate"], false);
    EXPECT_EQ(got["batches"][2]["context"]["userAgent"], "agent");
    std::vector<std::string> types;
    for (const Json& e : got["events"])
        types.push_back(e["type"]);
    EXPECT_EQ(types, (std::vector<std::string> {"im", "vtra", "cl", "err"}));
    EXPECT_EQ(got["events"][3]["batchSeq"], 3);
    EXPECT_EQ(got["events"][3]["statusCode"], 503);

    // The request log names each upload by its shape and points at the batch it became.
    const Json log = server->state().requests();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0]["operation"], "lgq");
    EXPECT_EQ(log[1]["operation"], "events");
    EXPECT_EQ(log[2]["batchSeq"], 3);

    // A batch sent again is kept again, marked, so a client sending twice shows.
    ASSERT_TRUE(upload(batchBody("b-1", {trackingEntry("im", "review_shown")}).dump()));
    EXPECT_EQ(received()["batches"][3]["duplicate"], true);

    ASSERT_TRUE(client->Post("/__sandbox/reset", "", "application/json"));
    EXPECT_TRUE(received()["batches"].empty());
    ASSERT_TRUE(upload(batchBody("b-1", {trackingEntry("im", "review_shown")}).dump()));
    EXPECT_EQ(received()["batches"][0]["duplicate"], false);
    ASSERT_TRUE(client->Delete("/__sandbox/logger"));
    EXPECT_TRUE(received()["events"].empty());
}

TEST_F(SandboxLoggerTest, RefusesWhatIsNotTheChosenShapeAndSaysWhy)
{
    auto with = [](Json body, const std::function<void(Json&)>& change) {
        change(body);
        return body.dump();
    };
    const Json good = batchBody("b-1", {trackingEntry("cl", "process_review")});
    struct Case {
        std::string label;
        std::string body;
        std::string reason; // a part of the reason given
        std::string contentType = "application/json";
    };
    const std::vector<Case> cases {
        {"not JSON", "{\"batchId\":", "the body is not JSON"},
        {"not an object", "[1,2]", "must be a JSON object"},
        {"text/plain", good.dump(), "Content-Type must be application/json", "text/plain"},
        {"neither events nor lgq", R"({"context":{}})", "exactly one of"},
        {"both events and lgq", with(good, [](Json& b) { b["lgq"] = lgqBody()["lgq"]; }), "exactly one of"},
        {"no batchId", with(good, [](Json& b) { b.erase("batchId"); }), "the upload lacks \"batchId\""},
        {"empty batchId", with(good, [](Json& b) { b["batchId"] = ""; }), "batchId must not be empty"},
        {"no context", with(good, [](Json& b) { b.erase("context"); }), "the upload lacks \"context\""},
        {"context of numbers", with(good, [](Json& b) { b["context"]["line"] = 3; }), "context.line must be a string"},
        {"unknown member", with(good, [](Json& b) { b["extra"] = 1; }), "unknown member \"extra\""},
        {"events not a list", with(good, [](Json& b) { b["events"] = Json::object(); }), "events must be an array"},
        {"no events", with(good, [](Json& b) { b["events"] = Json::array(); }), "events must not be empty"},
        {"unknown type", with(good, [](Json& b) { b["events"][0]["type"] = "xx"; }), "events[0].type \"xx\""},
        {"entry without name", with(good, [](Json& b) { b["events"][0].erase("name"); }), "events[0] lacks a \"name\""},
        {"error without errorType", with(good, [](Json& b) { b["events"][0]["type"] = "err"; }), "without \"errorType\""},
        {"t as text", with(good, [](Json& b) { b["events"][0]["t"] = "12"; }), "events[0].t must be an integer"},
        {"negative t", with(good, [](Json& b) { b["events"][0]["t"] = -1; }), "events[0].t must not be negative"},
        {"no line", with(good, [](Json& b) { b["events"][0].erase("line"); }), "events[0] lacks \"line\""},
        {"extras of numbers", with(good, [](Json& b) { b["events"][0]["extras"] = {1}; }), "extras must be an array of strings"},
        {"vtra without payload.to", with(good, [](Json& b) {
             b["events"][0] = {{"type", "vtra"}, {"level", "info"}, {"event", "page_transition"},
                 {"timestamp", "x"}, {"payload", {{"from", "A"}}}, {"t", 1}};
         }), "events[0].payload lacks \"to\""},
        {"lgq with jsSession as text", with(lgqBody(), [](Json& b) { b["lgq"]["jsSession"] = "false"; }),
            "lgq.jsSession must be a boolean"},
        {"lgq with a batchId", with(lgqBody(), [](Json& b) { b["batchId"] = "b"; }), "unknown member \"batchId\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        auto res = upload(c.body, c.contentType);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 400);
        const Json answer = Json::parse(res->body, nullptr, false);
        ASSERT_TRUE(answer.contains("errors")) << res->body;
        Json messages = Json::array();
        std::string reasons;
        for (const Json& e : answer["errors"]) {
            messages.push_back(e["message"]);
            reasons += e["message"].get<std::string>() + "\n";
        }
        EXPECT_NE(reasons.find(c.reason), std::string::npos) << reasons;
        EXPECT_EQ(server->state().requests().back()["problems"], messages);
    }
    EXPECT_TRUE(received()["batches"].empty());
}

TEST_F(SandboxLoggerTest, FaultsApplyToUploadsAndAFaultedUploadIsNotReceived)
{
    const std::string body = batchBody("b-1", {trackingEntry("cl", "process_review")}).dump();
    ASSERT_TRUE(client->Post("/__sandbox/faults", R"([{"path": "/kelvorstad/logger/api/logger", "status": 500},
        {"operation": "lgq", "status": 503}, {"path": "/kelvorstad/logger/api/logger", "drop": true}])", "application/json"));

    auto failed = upload(body);
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->status, 500);
    auto lgq = upload(lgqBody().dump()); // the "lgq" fault picks the log-service record
    ASSERT_TRUE(lgq);
    EXPECT_EQ(lgq->status, 503);
    EXPECT_FALSE(upload(body)); // dropped: no answer at all
    EXPECT_TRUE(received()["batches"].empty());

    auto delivered = upload(body);
    ASSERT_TRUE(delivered);
    EXPECT_EQ(delivered->status, 200);
    const Json got = received();
    ASSERT_EQ(got["batches"].size(), 1u);
    EXPECT_EQ(got["batches"][0]["duplicate"], false); // the failed attempts do not count as received
    EXPECT_EQ(server->state().requests().size(), 4u);
}

} // namespace
