#include "platform/json/Json.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

using namespace molvan;

namespace {

enum class Status { success, failure };
inline constexpr json::EnumTable<Status, 2> statusRaw{{{
    {Status::success, "SUCCESS"},
    {Status::failure, "FAILURE"},
}}};
[[maybe_unused]] constexpr const auto& rawValues(Status) { return statusRaw; }

struct Reply {
    std::string orderID;
    std::optional<std::string> payerID;
    std::optional<Status> status;
    std::vector<std::int64_t> counts;

    json::Value toJson() const
    {
        return json::ObjectWriter()
            .set("orderID", orderID)
            .setIfPresent("payerID", payerID)
            .setIfPresent("status", status)
            .set("counts", counts)
            .take();
    }

    static json::Decoded<Reply> decode(const json::Value& value, const json::Path& path)
    {
        json::KeyedReader r(value, path);
        Reply reply;
        reply.orderID = r.required<std::string>("orderID");
        reply.payerID = r.optional<std::string>("payerID");
        reply.status = r.optional<Status>("status");
        reply.counts = r.defaulted<std::vector<std::int64_t>>("counts");
        return r.finish(std::move(reply));
    }
};

TEST(JsonWriter, LeavesAbsentOptionalsOutAndWritesEnumerationsAsRawText)
{
    const Reply partial{"EC-1", std::nullopt, std::nullopt, {}};
    EXPECT_EQ(json::serialize(partial.toJson()), R"({"counts":[],"orderID":"EC-1"})");

    const Reply full{"EC-2", "P", Status::failure, {1, -2}};
    EXPECT_EQ(json::serialize(full.toJson()), R"({"counts":[1,-2],"orderID":"EC-2","payerID":"P","status":"FAILURE"})");
    EXPECT_EQ(json::serialize(full.toJson(), json::Layout::indented).value().find("\n  \"counts\""), 1u);
}

TEST(JsonWriter, WhatIsWrittenReadsBackTheSame)
{
    const Reply full{"EC-\"quoted\"\n/é", "P", Status::success, {std::numeric_limits<std::int64_t>::min()}};
    auto text = json::serialize(json::encode(std::vector<Reply>{full, full}));
    ASSERT_TRUE(text.has_value());
    auto back = json::Document::decode<std::vector<Reply>>(*text);
    ASSERT_TRUE(back.has_value());
    ASSERT_EQ(back->size(), 2u);
    EXPECT_EQ((*back)[1].orderID, full.orderID);
    EXPECT_EQ((*back)[1].status, Status::success);
    EXPECT_EQ((*back)[1].counts, full.counts);

    const std::map<std::string, std::string> variables{{"token", "EC-1"}, {"a+b", "c&d"}};
    auto encoded = json::serialize(json::ObjectWriter().set("query", "q").set("variables", variables).take());
    EXPECT_EQ(encoded, R"({"query":"q","variables":{"a+b":"c&d","token":"EC-1"}})");
}

TEST(JsonWriter, TextThatIsNotUtf8CannotBeSerialised)
{
    EXPECT_EQ(json::serialize(json::ObjectWriter().set("name", std::string("\xff\xfe")).take()), std::nullopt);
    EXPECT_EQ(json::serialize(json::Value(std::string("ok"))), R"("ok")");
}

} // namespace
