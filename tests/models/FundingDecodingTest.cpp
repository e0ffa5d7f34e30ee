#include "models/funding/FundingOption.h"

#include "platform/json/Document.h"

#include <gtest/gtest.h>

using namespace molvan;

TEST(FundingSmoke, AmountDecodes)
{
    auto a = json::Document::decodeTyped<Amount>(R"({"currencyCode":"USD"})");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->currencyCode(), "USD");
}
