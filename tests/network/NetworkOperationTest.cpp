#include "support/LogCapture.h"

#include "config/NetworkOperation.h"

#include <gtest/gtest.h>

using namespace molvan;

namespace {
NetworkOperation::Work nothing()
{
    return [](NetworkInputPtr, NetworkOperation::Completion) {};
}
} // namespace

TEST(NetworkOperationModel, ActionNamesAndIdentity)
{
    NetworkOperation block("Pay later", NetworkActionType::ActionBlock, std::nullopt, NetworkSynchronicity::synchronous, nothing());
    EXPECT_EQ(block.actionName, "Pay later");
    NetworkOperation inbound("In", NetworkActionType::Inbound, std::nullopt, NetworkSynchronicity::asynchronous, nothing());
    EXPECT_FALSE(inbound.actionName);
    NetworkOperation outbound("Out", NetworkActionType::Outbound, "named", NetworkSynchronicity::synchronous, nothing());
    EXPECT_EQ(outbound.actionName, "named");
    outbound.name = "Renamed";
    EXPECT_EQ(outbound.id(), "Renamed");
    const std::array expected {NetworkActionType::Inbound, NetworkActionType::Outbound, NetworkActionType::InboundOutbound,
        NetworkActionType::ActionBlock};
    EXPECT_EQ(allNetworkActionTypes, expected);
    EXPECT_EQ(inbound, inbound);
    EXPECT_FALSE(inbound == block);
}

TEST(NetworkOperationModel, InputsConvertByTheirClassOnly)
{
    auto mapped = std::make_shared<MappedNetworkInput<std::string, int>>(
        std::initializer_list<std::pair<std::string, int>> {{"a", 1}, {"b", 2}, {"a", 3}});
    EXPECT_EQ(mapped->inputType(), NetworkInputType::mapped);
    EXPECT_EQ((mapped->asMappedInput<std::string, int>()->at("a")), 3); // the later value wins
    EXPECT_FALSE((mapped->asMappedInput<std::string, std::string>()));
    EXPECT_FALSE(mapped->asOrderedInput<int>());
    mapped->setInputType(NetworkInputType::ordered);
    EXPECT_TRUE((mapped->asMappedInput<std::string, int>())); // still converts by class

    auto ordered = std::make_shared<OrderedNetworkInput<std::string>>(std::initializer_list<std::string> {"x", "y"});
    EXPECT_EQ(ordered->inputType(), NetworkInputType::ordered);
    EXPECT_EQ(*ordered->asOrderedInput<std::string>(), (std::vector<std::string> {"x", "y"}));
    EXPECT_FALSE((ordered->asMappedInput<std::string, int>()));
    ordered->input.reset();
    EXPECT_FALSE(ordered->asOrderedInput<std::string>());

    struct Plain final : NetworkInput {};
    EXPECT_EQ(Plain().inputType(), NetworkInputType::unknown);
}

TEST(NetworkOperationModel, ResultsTextDecodingAndEquality)
{
    test::LogCapture logs;
    NetworkOperationResult none(NetworkStatus::Success, std::nullopt, 200);
    EXPECT_FALSE(none.stringFormat());
    EXPECT_FALSE(none.jsonDecode<json::Value>());
    ASSERT_TRUE(logs.contains("NetworkOperationResult.jsonDecode called without data"));
    EXPECT_EQ(logs.matching("jsonDecode")[0].level, LogLevel::error);
    EXPECT_EQ(logs.matching("jsonDecode")[0].gating, LogGating::debugging);

    EXPECT_EQ(NetworkOperationResult(NetworkStatus::Success, std::string(), 0).stringFormat(), "");
    EXPECT_FALSE(NetworkOperationResult(NetworkStatus::Success, std::string("\xc3\x28"), 0).stringFormat());
    NetworkOperationResult json(NetworkStatus::Success, std::string(R"({"a": "b"})"), 0);
    EXPECT_EQ((json.jsonDecode<std::map<std::string, std::string>>()->at("a")), "b");
    EXPECT_FALSE(json.jsonDecode<std::vector<int>>());

    EXPECT_EQ(NetworkOperationResult(NetworkStatus::Failure, std::string("x"), -1),
        NetworkOperationResult(NetworkStatus::Failure, std::string("x"), -1));
    EXPECT_FALSE(NetworkOperationResult(NetworkStatus::Failure, std::nullopt, -1)
        == NetworkOperationResult(NetworkStatus::Failure, std::string(), -1));
    EXPECT_FALSE(NetworkOperationResult(NetworkStatus::Failure, std::nullopt, -1)
        == NetworkOperationResult(NetworkStatus::Success, std::nullopt, -1));
}
