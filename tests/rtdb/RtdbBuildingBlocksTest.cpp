#include "platform/rtdb/DatabasePath.h"
#include "platform/rtdb/EventStreamParser.h"
#include "platform/rtdb/ValueCache.h"

#include <gtest/gtest.h>

using namespace molvan;
using namespace molvan::rtdb;

TEST(DatabasePath, RefusesSegmentsThatBreakTheKeyRules)
{
    for (const std::string& bad : std::vector<std::string>{"", "a.b", "a$", "#x", "[0]", "a]", "a/b", std::string("a\x01"), std::string("a\x7f"),
             std::string("\xc3\x28"), std::string(769, 'k')}) {
        EXPECT_FALSE(DatabasePath::isValidKey(bad)) << bad;
        EXPECT_FALSE(DatabasePath::make({"users", bad, "messages"})) << bad;
    }
    for (const std::string& good : std::vector<std::string>{"u1", "-NaB_c~", "a b", "ünï", "x%2F", std::string(768, 'k')})
        EXPECT_TRUE(DatabasePath::isValidKey(good)) << good;
}

TEST(DatabasePath, EncodesEachSegment)
{
    auto path = DatabasePath::make({"users", "u 1?&", "messages"});
    ASSERT_TRUE(path);
    EXPECT_EQ(path->encoded(), "/users/u%201%3F%26/messages");
    EXPECT_EQ(path->text(), "/users/u 1?&/messages");
    auto child = path->child("x%2F");
    ASSERT_TRUE(child);
    EXPECT_EQ(child->encoded(), "/users/u%201%3F%26/messages/x%252F");
    EXPECT_FALSE(path->child("../other"));
    EXPECT_EQ(DatabasePath().encoded(), "");
}

namespace {

std::vector<StreamEvent> feedInPieces(const std::string& wire, std::size_t piece)
{
    EventStreamParser parser;
    std::vector<StreamEvent> out;
    for (std::size_t i = 0; i < wire.size(); i += piece) {
        for (auto& e : parser.feed(std::string_view(wire).substr(i, piece)))
            out.push_back(std::move(e));
    }
    EXPECT_FALSE(parser.failed());
    return out;
}

} // namespace

TEST(EventStreamParser, ReadsEventsWhateverTheChunkingAndLineEnds)
{
    struct Case {
        const char* name;
        std::string wire;
        std::vector<StreamEvent> events;
    };
    const std::vector<Case> cases{
        {"LF", "event: put\ndata: {\"path\":\"/\",\"data\":null}\n\n", {{"put", R"({"path":"/","data":null})"}}},
        {"CRLF", "event: put\r\ndata: 1\r\n\r\nevent: keep-alive\r\ndata: null\r\n\r\n",
            {{"put", "1"}, {"keep-alive", "null"}}},
        {"CR", "event: cancel\rdata: x\r\r", {{"cancel", "x"}}},
        {"comments, unknown fields, no space", ": hi\nid: 7\nretry: 10\nevent:patch\ndata:{}\n\n", {{"patch", "{}"}}},
        {"several data lines", "data: a\ndata:  b\ndata\n\n", {{"message", "a\n b\n"}}},
        {"blank lines alone dispatch nothing", "\n\n\r\n", {}},
        {"an event without its blank line waits", "event: put\ndata: 1\n", {}},
    };
    for (const Case& c : cases) {
        for (std::size_t piece : {c.wire.size() + 1, std::size_t(1), std::size_t(2), std::size_t(5)})
            EXPECT_EQ(feedInPieces(c.wire, piece), c.events) << c.name << " in pieces of " << piece;
    }
}

TEST(EventStreamParser, FailsAnEventPastTheLimit)
{
    EventStreamParser parser(16);
    EXPECT_TRUE(parser.feed("data: 0123456789\n").empty());
    EXPECT_TRUE(parser.feed("data: 0123456789\n\n").empty());
    EXPECT_TRUE(parser.failed());
}

TEST(ValueCache, AppliesPutsAndPatchesLikeTheDatabase)
{
    using json::Value;
    struct Step {
        const char* op;
        const char* path;
        Value data;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        Value expected;
    };
    const std::vector<Case> cases{
        {"put at the root replaces", {{"put", "/", Value{{"a", 1}}}, {"put", "/", Value{{"b", 2}}}}, Value{{"b", 2}}},
        {"put below creates the branch", {{"put", "/m/r1", "text"}}, Value{{"m", {{"r1", "text"}}}}},
        {"null deletes and prunes empty parents", {{"put", "/", Value{{"m", {{"r1", 1}}}, {"k", 2}}}, {"put", "/m/r1", nullptr}},
            Value{{"k", 2}}},
        {"deleting everything leaves nothing", {{"put", "/a", 1}, {"put", "/a", nullptr}}, nullptr},
        {"patch merges members", {{"put", "/", Value{{"a", 1}, {"b", 2}}}, {"patch", "/", Value{{"b", nullptr}, {"c", 3}}}},
            Value{{"a", 1}, {"c", 3}}},
        {"patch below, member names as paths", {{"patch", "/m", Value{{"x/y", 1}}}}, Value{{"m", {{"x", {{"y", 1}}}}}}},
        {"put below a leaf turns it into a branch", {{"put", "/", 5}, {"put", "/a", 1}}, Value{{"a", 1}}},
        {"empty objects are not kept", {{"put", "/", Value{{"a", Value::object()}}}}, nullptr},
    };
    for (const Case& c : cases) {
        ValueCache cache;
        for (const Step& s : c.steps) {
            if (std::string(s.op) == "put")
                cache.put(s.path, s.data);
            else
                EXPECT_TRUE(cache.patch(s.path, s.data)) << c.name;
        }
        EXPECT_EQ(cache.value(), c.expected) << c.name << ": " << cache.value().dump();
    }
    ValueCache cache;
    EXPECT_FALSE(cache.patch("/", 3));
}
