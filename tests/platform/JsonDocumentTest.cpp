#include "platform/json/Json.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

using namespace molvan;
using Kind = json::DecodeError::Kind;

namespace {

std::string nested(std::size_t depth, char open = '[', char close = ']')
{
    return std::string(depth, open) + std::string(depth, close);
}

TEST(JsonDocument, MalformedTextIsDataCorruptedAtTheTopLevel)
{
    const std::string cases[] = {
        "",
        "   ",
        "{",
        R"({"a":})",
        R"({"a":1,})",
        "{} x",
        "{}{}",
        R"({'a':1})",
        R"({"a":1 /* note */})",
        "[1,2",
        R"("\u12")",
        "\"\xff\"",          // not UTF-8
        "\"\xc3\x28\"",      // a broken two-byte sequence
        "\"\xed\xa0\x80\"",  // an encoded surrogate
        "NaN",
        "01",
        std::string("{\"a\":\0}", 7),
    };
    for (const auto& text : cases) {
        auto value = json::Document::parse(text);
        ASSERT_FALSE(value.has_value()) << text;
        EXPECT_EQ(value.error().kind(), Kind::dataCorrupted) << text;
        EXPECT_EQ(value.error().path(), "") << text;
    }
}

TEST(JsonDocument, ParsesWhatIsWellFormed)
{
    const std::string cases[] = {
        "{}", "[]", "null", "0", R"("é")", " \n{\"a\":[1,2.5,true,null,\"x\"]}\t", R"({"a":1,"a":2})",
    };
    for (const auto& text : cases)
        EXPECT_TRUE(json::Document::parse(text).has_value()) << text;
    // On a repeated key the last member counts.
    EXPECT_EQ((*json::Document::parse(R"({"a":1,"a":2})"))["a"], 2);
}

TEST(JsonDocument, RefusesNestingPastTheLimitWithoutRecursingIntoIt)
{
    const json::ParseLimits limits;
    EXPECT_TRUE(json::Document::parse(nested(limits.maxDepth)).has_value());
    EXPECT_TRUE(json::Document::parse(nested(limits.maxDepth - 1) + "").has_value());

    struct Case {
        std::string text;
        const char* name;
    };
    const Case refused[] = {
        {nested(limits.maxDepth + 1), "arrays one past"},
        {std::string(1'000'000, '['), "a million unclosed arrays"},
        {[] {
             std::string s;
             for (int i = 0; i < 200'000; ++i)
                 s += R"({"a":)";
             return s;
         }(),
            "deep objects"},
    };
    for (const auto& c : refused) {
        auto value = json::Document::parse(c.text);
        ASSERT_FALSE(value.has_value()) << c.name;
        EXPECT_EQ(value.error().kind(), Kind::tooDeep) << c.name;
    }

    // Brackets inside strings, escaped quotes included, are text, not nesting.
    const std::string inString = "[\"" + std::string(500, '[') + "\\\"" + std::string(500, '{') + "\"]";
    EXPECT_TRUE(json::Document::parse(inString).has_value());

    json::ParseLimits shallow;
    shallow.maxDepth = 2;
    EXPECT_TRUE(json::Document::parse(R"({"a":[1]})", shallow).has_value());
    auto deep = json::Document::parse(R"({"a":[{}]})", shallow);
    ASSERT_FALSE(deep.has_value());
    EXPECT_EQ(deep.error().kind(), Kind::tooDeep);
}

// The depth is checked while parsing; the verdict is the same as with the nesting counted before any
// parse: just under and at the limit parse, one past is too deep, and a body that nests too deep is too
// deep even where it is also malformed, before or after the deep part. Malformed text within the limit
// keeps the parser's position of the fault.
TEST(JsonDocument, DepthVerdictsAtTheLimitAndAgainstMalformedText)
{
    const auto objects = [](std::size_t depth) {
        std::string s;
        for (std::size_t i = 0; i < depth; ++i)
            s += R"({"a":)";
        return s + "1" + std::string(depth, '}');
    };
    const auto mixed = [](std::size_t depth) {
        std::string open, close;
        for (std::size_t i = 0; i < depth; ++i) {
            open += i % 2 ? R"({"k":)" : "[";
            close.insert(0, i % 2 ? "}" : "]");
        }
        return open + "null" + close;
    };
    struct Case {
        std::size_t limit;
        std::string text;
        std::optional<Kind> refused; // nullopt: parses
        std::string detail;          // checked when not empty
    };
    const Case cases[] = {
        {0, "1", {}, {}},
        {0, R"("[{")", {}, {}},
        {0, "[]", Kind::tooDeep, "arrays and objects nest deeper than 0 levels"},
        {0, "{}", Kind::tooDeep, {}},
        {1, "[1,[]]", Kind::tooDeep, {}},
        {1, R"([1,"]",{"a":"}"}])", Kind::tooDeep, {}},
        {2, objects(1), {}, {}},
        {2, objects(2), {}, {}},
        {2, objects(3), Kind::tooDeep, "arrays and objects nest deeper than 2 levels"},
        {5, mixed(4), {}, {}},
        {5, mixed(5), {}, {}},
        {5, mixed(6), Kind::tooDeep, {}},
        {64, nested(63), {}, {}},
        {64, nested(64), {}, {}},
        {64, nested(65), Kind::tooDeep, {}},
        {64, mixed(65), Kind::tooDeep, {}},
        // Malformed before the deep part, inside it, after it, or trailing a complete value.
        {3, "[1,,[[[]]]]", Kind::tooDeep, {}},
        {3, "[[[[x]]]]", Kind::tooDeep, {}},
        {3, "[[[[]]]],", Kind::tooDeep, {}},
        {3, "[] [[[[]]]]", Kind::tooDeep, {}},
        {3, "\"\xff\" [[[[]]]]", Kind::tooDeep, {}},
        {3, "[1e999,[[[]]]]", Kind::tooDeep, {}},
        // Malformed within the limit: the parser's verdict and position.
        {3, "[1,,[[]]]", Kind::dataCorrupted, "malformed JSON near byte 4"},
        {3, "[[[]]] x", Kind::dataCorrupted, "malformed JSON near byte 8"},
        {3, "[[[]]", Kind::dataCorrupted, "malformed JSON near byte 6"},
        {3, "[1e999]", Kind::dataCorrupted, "malformed JSON"},
        // Brackets in strings are text, an escaped backslash ends no string, a closing bracket outside
        // any string closes one level.
        {2, R"(["\\",["[[[[\"{{{{"]])", {}, {}},
        {2, R"(["\\",[["x"]]])", Kind::tooDeep, {}},
        {2, "]]][[]", Kind::dataCorrupted, {}},
    };
    for (const auto& c : cases) {
        json::ParseLimits limits;
        limits.maxDepth = c.limit;
        auto value = json::Document::parse(c.text, limits);
        if (!c.refused) {
            EXPECT_TRUE(value.has_value()) << c.text << " at limit " << c.limit << ": " << value.error().description();
            continue;
        }
        ASSERT_FALSE(value.has_value()) << c.text << " at limit " << c.limit;
        EXPECT_EQ(value.error().kind(), *c.refused) << c.text << " at limit " << c.limit;
        EXPECT_EQ(value.error().path(), "") << c.text;
        if (!c.detail.empty()) {
            EXPECT_EQ(value.error().detail(), c.detail) << c.text << " at limit " << c.limit;
        }
    }
}

// Releasing frees a value of any shape, including one nested far deeper than any parse allows (built
// here by hand): below its recursion the value's own destructor takes over, so nothing overflows the
// stack, and the sanitizers see nothing leak.
TEST(JsonDocument, ReleaseFreesValuesOfAnyDepth)
{
    json::Value deep = json::Value::array();
    json::Value* innermost = &deep;
    for (int i = 0; i < 200'000; ++i) {
        innermost->push_back(i % 2 ? json::Value::array() : json::Value::object());
        json::Value& child = innermost->back();
        if (child.is_object()) {
            child["s"] = std::string(40, 'x');
            child["n"] = json::Value::array();
            innermost = &child["n"];
        } else {
            innermost = &child;
        }
    }
    json::Document::release(std::move(deep));

    auto parsed = json::Document::parse(R"({"a":[{"b":"a text longer than the small-string buffer"},[[1,2]],{}],"c":null})");
    ASSERT_TRUE(parsed.has_value());
    json::Document::release(std::move(*parsed));
    json::Document::release(json::Value("just a text that is long enough to be on the heap"));
}

TEST(JsonDocument, RefusesBodiesOverTheSizeCap)
{
    const json::ParseLimits limits;
    EXPECT_EQ(limits.maxBytes, 8u * 1024 * 1024);

    std::string big = "\"" + std::string(limits.maxBytes - 2, 'a') + "\"";
    ASSERT_EQ(big.size(), limits.maxBytes);
    EXPECT_TRUE(json::Document::parse(big).has_value());
    big.insert(1, "a");
    auto over = json::Document::parse(big);
    ASSERT_FALSE(over.has_value());
    EXPECT_EQ(over.error().kind(), Kind::tooLarge);

    json::ParseLimits tiny;
    tiny.maxBytes = 4;
    EXPECT_EQ(json::Document::parse(R"({"a":1})", tiny).error().kind(), Kind::tooLarge);
}

TEST(JsonDocument, DecodeGoesFromBytesToARecordOrASharedError)
{
    auto ints = json::Document::decode<std::vector<int>>(QByteArray("[1,2,3]"));
    ASSERT_TRUE(ints.has_value());
    EXPECT_EQ(*ints, (std::vector<int>{1, 2, 3}));

    auto bad = json::Document::decode<std::vector<int>>(QByteArray("[1,true]"));
    ASSERT_FALSE(bad.has_value());
    const auto* error = dynamic_cast<const json::DecodeError*>(bad.error().get());
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->kind(), Kind::typeMismatch);
    EXPECT_EQ(error->path(), "[1]");

    auto malformed = json::Document::decodeTyped<std::vector<int>>("[1,");
    ASSERT_FALSE(malformed.has_value());
    EXPECT_EQ(malformed.error().kind(), Kind::dataCorrupted);
}

} // namespace

namespace {

struct Node {
    std::optional<std::string> name;
    std::vector<Node> children;
    std::map<std::string, std::int64_t> counts;

    static json::Decoded<Node> decode(const json::Value& value, const json::Path& path)
    {
        json::KeyedReader r(value, path);
        Node node;
        node.name = r.optional<std::string>("name");
        node.children = r.defaulted<std::vector<Node>>("children");
        node.counts = r.defaulted<std::map<std::string, std::int64_t>>("counts");
        return r.finish(std::move(node));
    }
};

// Damaged bytes of a valid document either decode or fail with an error; they never crash or leak
// (the sanitizers watch). The seed is fixed so a failure reproduces.
TEST(JsonDocument, DamagedDocumentsFailCleanly)
{
    const std::string good =
        R"({"name":"root","counts":{"a":1,"b":-2},"children":[{"name":"x","children":[{"counts":{"z":9}}]},{"name":null}]})";
    ASSERT_TRUE(json::Document::decodeTyped<Node>(good).has_value());

    std::uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    const std::string alphabet = "{}[]\":,\\0123456789.-eEtrufalsn \xff\x80";
    int decoded = 0;
    for (int round = 0; round < 3000; ++round) {
        std::string text = good;
        const int edits = 1 + static_cast<int>(next() % 4);
        for (int e = 0; e < edits; ++e) {
            const std::size_t at = next() % (text.size() + 1);
            switch (next() % 3) {
            case 0:
                text.insert(at, 1, alphabet[next() % alphabet.size()]);
                break;
            case 1:
                if (at < text.size())
                    text.erase(at, 1);
                break;
            default:
                if (at < text.size())
                    text[at] = alphabet[next() % alphabet.size()];
                break;
            }
        }
        auto result = json::Document::decodeTyped<Node>(text);
        if (result)
            ++decoded;
        else
            EXPECT_FALSE(result.error().description().empty());
    }
    // Some damage is harmless (a changed digit), most is not; both roads were taken.
    EXPECT_GT(decoded, 0);
    EXPECT_LT(decoded, 3000);
}

} // namespace
