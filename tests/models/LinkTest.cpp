#include "models/core/Link.h"

#include <gtest/gtest.h>

using molvan::models::urlFromLinkText;

TEST(LinkText, OnlyUriReferencesGiveAUrl)
{
    struct Row {
        const char* text;
        bool accepted;
    };
    const Row table[] = {
        {"https://shop.example.test/return?token=EC-1", true},
        {"/relative/path", true},
        {"relative/path?x=1#top", true},
        {"//host.example.test/p", true},
        {"mailto:someone@example.test", true},
        {"https://example.test/%7Euser", true},
        {"", false},
        {" ", false},
        {"https://example.test/a b", false},
        {" https://example.test/", false},
        {"https://example.test/\xC3\xA9", false},
        {"https://example.test/%zz", false},
        {"https://example.test/%4", false},
        {"1http://example.test/", false},
        {"a:b:c/\"quoted\"", false},
        {"https://example.test/#a#b", false},
        {"https://example.test/<script>", false},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(urlFromLinkText(row.text).has_value(), row.accepted);
    }
}

TEST(LinkText, RelativeReferencesStayRelative)
{
    const auto url = urlFromLinkText("/checkout/cancel");
    ASSERT_TRUE(url);
    EXPECT_TRUE(url->isRelative());
    EXPECT_EQ(url->text(), "/checkout/cancel");
}
