#include "ModelTestSupport.h"

#include "models/payload/UserCheckoutResult.h"

using namespace molvan;
using namespace molvan::test;

// Decoding errors go into error reports and analytics: they name the kind and the path, never a value.
TEST(DecodeErrorText, NeverCarriesTheValue)
{
    const std::vector<std::string> bodies = {
        R"({"data": {"checkoutSession": {"state": "SECRET-VALUE-1"}}, "extensions": {}})",
        R"({"data": {"checkoutSession": {"cart": {"cartId": ["SECRET-VALUE-1"]}}}, "extensions": {}})",
        R"({"data": {"checkoutSession": {}}, "extensions": {"correlationId": {"SECRET-VALUE-1": 1}}})",
        R"({"data": {"checkoutSession": {"SECRET-VALUE-1": 1, "flags": "SECRET-VALUE-1"}}, "extensions": {}})",
        R"({"data": {"checkoutSession": {"cart": "SECRET-VALUE-1"}}})",
        R"({"data": "SECRET-VALUE-1")",
    };
    for (const auto& body : bodies) {
        SCOPED_TRACE(body);
        auto decoded = json::Document::decode<UserCheckoutResult>(body);
        ASSERT_FALSE(decoded);
        const std::string text = decoded.error()->description();
        EXPECT_EQ(text.find("SECRET"), std::string::npos) << text;
        EXPECT_FALSE(text.empty());
    }
}

TEST(DecodeErrorText, HostileDocumentsFailCleanly)
{
    // Deep nesting inside a field that is read recursively, and a list of nulls.
    std::string deep = R"({"data": {"checkoutSession": {"fundingOptions": )";
    for (int i = 0; i < 200; ++i)
        deep += "[";
    for (int i = 0; i < 200; ++i)
        deep += "]";
    deep += R"(}}, "extensions": {}})";
    auto tooDeep = json::Document::decodeTyped<UserCheckoutResult>(deep);
    ASSERT_FALSE(tooDeep);
    EXPECT_EQ(tooDeep.error().kind(), Kind::tooDeep);

    for (const char* body : {"", "{", "nul", "{\"data\": 1} trailing", "\xff\xfe"}) {
        auto broken = json::Document::decodeTyped<UserCheckoutResult>(std::string(body));
        ASSERT_FALSE(broken) << body;
        EXPECT_EQ(broken.error().kind(), Kind::dataCorrupted) << body;
    }
    auto top = json::Document::decodeTyped<UserCheckoutResult>("[]");
    ASSERT_FALSE(top);
    EXPECT_EQ(top.error().kind(), Kind::typeMismatch);
}
