#include "platform/text/Base64.h"
#include "platform/text/Utf8.h"
#include "platform/text/Uuid.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <unordered_set>

using namespace molvan;
using text::Base64;

namespace {

TEST(Base64, EncodesAndDecodesTheKnownVectors)
{
    struct Case {
        std::string bytes;
        const char* standard;
        const char* urlSafeBare;
    };
    const Case cases[] = {
        {"", "", ""},
        {"f", "Zg==", "Zg"},
        {"fo", "Zm8=", "Zm8"},
        {"foo", "Zm9v", "Zm9v"},
        {"foob", "Zm9vYg==", "Zm9vYg"},
        {"fooba", "Zm9vYmE=", "Zm9vYmE"},
        {"foobar", "Zm9vYmFy", "Zm9vYmFy"},
        {std::string("\xfb\xff\x00", 3), "+/8A", "-_8A"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Base64::encode(c.bytes), c.standard);
        EXPECT_EQ(Base64::encode(c.bytes, Base64::Alphabet::urlSafe, Base64::Padding::omit), c.urlSafeBare);
        EXPECT_EQ(Base64::decode(c.standard), c.bytes) << c.standard;
        EXPECT_EQ(Base64::decode(c.urlSafeBare, Base64::Alphabet::urlSafe), c.bytes) << c.urlSafeBare;
    }
    EXPECT_EQ(Base64::decode("Zg==", Base64::Alphabet::urlSafe), "f");
}

TEST(Base64, RefusesTextThatIsNotBase64)
{
    const char* refused[] = {
        "Zg",       // the standard alphabet needs its padding
        "Zg=",      // short padding
        "Z===",     // too much padding
        "Zg==Zg==", // padding in the middle
        "Z",        // a length no encoding has
        "Zm9v YmFy",
        "Zm9v\nYmFy",
        "Zm9v!mFy",
        "-_8A",     // URL-safe digits in the standard alphabet
    };
    for (const char* text : refused)
        EXPECT_EQ(Base64::decode(text), std::nullopt) << text;
    EXPECT_EQ(Base64::decode("+/8A", Base64::Alphabet::urlSafe), std::nullopt);
    EXPECT_EQ(Base64::decode("Z", Base64::Alphabet::urlSafe), std::nullopt);
}

TEST(Utf8, TellsWellFormedTextFromBadBytes)
{
    EXPECT_EQ(text::fromUtf8("caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80"), "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80");
    const std::string bad[] = {"\xff", "\xc3", "\xc3\x28", "\xc0\xaf", "\xe0\x80\xaf", "\xed\xa0\x80", "\xf4\x90\x80\x80",
        "\x80", "a\xe2\x82"};
    for (const auto& bytes : bad)
        EXPECT_EQ(text::fromUtf8(bytes), std::nullopt) << testing::PrintToString(bytes);
    EXPECT_TRUE(text::isUtf8(std::string("a\0b", 3)));
}

TEST(Uuid, CreatesDistinctVersion4IdsThatReadBack)
{
    std::unordered_set<text::Uuid> seen;
    for (int i = 0; i < 64; ++i) {
        const auto id = text::Uuid::create();
        EXPECT_FALSE(id.isNil());
        EXPECT_EQ(id.bytes()[6] >> 4, 4) << "version 4";
        EXPECT_EQ(id.bytes()[8] & 0xc0, 0x80) << "RFC 4122 variant";
        const auto upper = id.text();
        ASSERT_EQ(upper.size(), 36u);
        EXPECT_EQ(upper[8], '-');
        EXPECT_EQ(upper[23], '-');
        EXPECT_EQ(text::Uuid::parse(upper), id);
        EXPECT_EQ(text::Uuid::parse(id.lowerText()), id);
        EXPECT_TRUE(seen.insert(id).second);
    }
}

TEST(Uuid, ParsesOnlyTheHyphenatedForm)
{
    auto id = text::Uuid::parse("e621e1f8-c36c-495a-93fc-0c247a3e6e5f");
    ASSERT_TRUE(id.has_value());
    EXPECT_EQ(id->text(), "E621E1F8-C36C-495A-93FC-0C247A3E6E5F");
    EXPECT_TRUE(text::Uuid().isNil());
    EXPECT_EQ(text::Uuid().text(), "00000000-0000-0000-0000-000000000000");

    const char* refused[] = {
        "",
        "e621e1f8c36c495a93fc0c247a3e6e5f",
        "{e621e1f8-c36c-495a-93fc-0c247a3e6e5f}",
        "e621e1f8-c36c-495a-93fc-0c247a3e6e5",
        "e621e1f8-c36c-495a-93fc-0c247a3e6e5g",
        "e621e1f8-c36c-495a-93fc_0c247a3e6e5f",
        "e621e1f-8c36c-495a-93fc-0c247a3e6e5f",
        " e621e1f8-c36c-495a-93fc-0c247a3e6e5",
    };
    for (const char* text : refused)
        EXPECT_EQ(text::Uuid::parse(text), std::nullopt) << text;
}

} // namespace
