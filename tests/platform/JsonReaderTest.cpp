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

json::Value parsed(std::string_view text)
{
    auto value = json::Document::parse(text);
    EXPECT_TRUE(value.has_value()) << text;
    return value ? *value : json::Value();
}

enum class Intent { sale, order };
inline constexpr json::EnumTable<Intent, 2> intentRaw{{{
    {Intent::sale, "SALE"},
    {Intent::order, "ORDER"},
}}};
[[maybe_unused]] constexpr const auto& rawValues(Intent) { return intentRaw; }

struct Item {
    std::string name;
    std::int64_t quantity = 0;

    static json::Decoded<Item> decode(const json::Value& value, const json::Path& path)
    {
        json::KeyedReader r(value, path);
        Item item;
        item.name = r.required<std::string>("name");
        item.quantity = r.defaulted<std::int64_t>("quantity");
        return r.finish(std::move(item));
    }
};

struct Cart {
    std::string cartID;
    std::optional<Intent> intent;
    std::vector<Item> items;

    static json::Decoded<Cart> decode(const json::Value& value, const json::Path& path)
    {
        json::KeyedReader r(value, path);
        Cart cart;
        cart.cartID = r.defaulted<std::string>("cartId");
        cart.intent = r.optional<Intent>("intent");
        cart.items = r.defaulted<std::vector<Item>>("items");
        return r.finish(std::move(cart));
    }
};

// An envelope the way responses come: {"data":{"checkoutSession":{"cart":{...}}}}.
struct Envelope {
    std::optional<Cart> cart;

    static json::Decoded<Envelope> decode(const json::Value& value, const json::Path& path)
    {
        json::KeyedReader r(value, path);
        auto session = r.nested("data").nested("checkoutSession");
        Envelope e;
        e.cart = session.optional<Cart>("cart");
        return r.finish(std::move(e));
    }
};

// What one read of member "v" gave: a value, nothing, or an error of a kind.
struct Outcome {
    std::optional<std::string> value; // the decoded value, re-encoded as JSON text
    std::optional<Kind> error;
};

template<typename C>
std::string caseName(const ::testing::TestParamInfo<C>& param)
{
    return param.param.name;
}

enum class Mode { required, optional, defaulted, lenient };

template<typename T>
Outcome readMember(Mode mode, const json::Value& object, T fallback)
{
    json::KeyedReader r(object, json::Path::root());
    std::optional<T> got;
    switch (mode) {
    case Mode::required:
        got = r.required<T>("v");
        break;
    case Mode::optional:
        got = r.optional<T>("v");
        break;
    case Mode::defaulted:
        got = r.defaulted<T>("v", fallback);
        break;
    case Mode::lenient:
        got = r.lenient<T>("v");
        break;
    }
    if (r.failed())
        return {std::nullopt, r.error()->kind()};
    if (!got)
        return {};
    return {json::serialize(json::encode(*got)), std::nullopt};
}

struct RuleCase {
    const char* name;
    Mode mode;
    const char* object;
    Outcome expected;
};

class FieldRules : public ::testing::TestWithParam<RuleCase> {};

TEST_P(FieldRules, MissingNullWrongKindAndPresentFollowTheFieldRule)
{
    const auto& c = GetParam();
    const Outcome got = readMember<std::string>(c.mode, parsed(c.object), "fallback");
    EXPECT_EQ(got.value, c.expected.value);
    EXPECT_EQ(got.error, c.expected.error);
}

std::optional<std::string> text(const char* s) { return std::string(s); }

INSTANTIATE_TEST_SUITE_P(Json, FieldRules,
    ::testing::Values(
        RuleCase{"requiredPresent", Mode::required, R"({"v":"x"})", {text(R"("x")"), {}}},
        RuleCase{"requiredMissing", Mode::required, R"({"w":"x"})", {{}, Kind::keyNotFound}},
        RuleCase{"requiredNull", Mode::required, R"({"v":null})", {{}, Kind::valueNotFound}},
        RuleCase{"requiredWrongKind", Mode::required, R"({"v":1})", {{}, Kind::typeMismatch}},
        RuleCase{"requiredKeyCaseMatters", Mode::required, R"({"V":"x"})", {{}, Kind::keyNotFound}},
        RuleCase{"optionalPresent", Mode::optional, R"({"v":""})", {text(R"("")"), {}}},
        RuleCase{"optionalMissing", Mode::optional, R"({})", {}},
        RuleCase{"optionalNull", Mode::optional, R"({"v":null})", {}},
        RuleCase{"optionalWrongKind", Mode::optional, R"({"v":true})", {{}, Kind::typeMismatch}},
        RuleCase{"defaultedPresent", Mode::defaulted, R"({"v":"x"})", {text(R"("x")"), {}}},
        RuleCase{"defaultedMissing", Mode::defaulted, R"({})", {text(R"("fallback")"), {}}},
        RuleCase{"defaultedNull", Mode::defaulted, R"({"v":null})", {text(R"("fallback")"), {}}},
        RuleCase{"defaultedWrongKind", Mode::defaulted, R"({"v":["x"]})", {{}, Kind::typeMismatch}},
        RuleCase{"lenientPresent", Mode::lenient, R"({"v":"x"})", {text(R"("x")"), {}}},
        RuleCase{"lenientMissing", Mode::lenient, R"({})", {}},
        RuleCase{"lenientNull", Mode::lenient, R"({"v":null})", {}},
        RuleCase{"lenientNumber", Mode::lenient, R"({"v":3})", {}},
        RuleCase{"lenientBoolean", Mode::lenient, R"({"v":false})", {}},
        RuleCase{"lenientObject", Mode::lenient, R"({"v":{}})", {}}),
    caseName<RuleCase>);

// No silent conversions between JSON kinds, and integers are range-checked.
struct ScalarCase {
    const char* name;
    const char* member;
    std::optional<Kind> asInt64;
    std::optional<Kind> asInt32;
    std::optional<Kind> asUint64;
    std::optional<Kind> asBool;
    std::optional<Kind> asString;
    std::optional<Kind> asDouble;
};

class ScalarKinds : public ::testing::TestWithParam<ScalarCase> {};

template<typename T>
std::optional<Kind> requiredError(const json::Value& object)
{
    json::KeyedReader r(object, json::Path::root());
    (void)r.required<T>("v");
    return r.failed() ? std::optional<Kind>(r.error()->kind()) : std::nullopt;
}

TEST_P(ScalarKinds, AcceptOnlyTheirOwnKind)
{
    const auto& c = GetParam();
    const auto object = parsed(std::string(R"({"v":)") + c.member + "}");
    EXPECT_EQ(requiredError<std::int64_t>(object), c.asInt64) << "int64";
    EXPECT_EQ(requiredError<std::int32_t>(object), c.asInt32) << "int32";
    EXPECT_EQ(requiredError<std::uint64_t>(object), c.asUint64) << "uint64";
    EXPECT_EQ(requiredError<bool>(object), c.asBool) << "bool";
    EXPECT_EQ(requiredError<std::string>(object), c.asString) << "string";
    EXPECT_EQ(requiredError<double>(object), c.asDouble) << "double";
}

constexpr auto ok = std::nullopt;
constexpr auto tm = Kind::typeMismatch;
constexpr auto dc = Kind::dataCorrupted;

INSTANTIATE_TEST_SUITE_P(Json, ScalarKinds,
    ::testing::Values(
        ScalarCase{"integer", "2", ok, ok, ok, tm, tm, ok},
        ScalarCase{"negative", "-1", ok, ok, dc, tm, tm, ok},
        ScalarCase{"wholeFloat", "2.0", tm, tm, tm, tm, tm, ok},
        ScalarCase{"fraction", "2.7", tm, tm, tm, tm, tm, ok},
        ScalarCase{"exponent", "1e3", tm, tm, tm, tm, tm, ok},
        ScalarCase{"int64Max", "9223372036854775807", ok, dc, ok, tm, tm, ok},
        ScalarCase{"aboveInt64", "9223372036854775808", dc, dc, ok, tm, tm, ok},
        ScalarCase{"int64Min", "-9223372036854775808", ok, dc, dc, tm, tm, ok},
        ScalarCase{"aboveInt32", "2147483648", ok, dc, ok, tm, tm, ok},
        ScalarCase{"aboveUint64", "18446744073709551616", tm, tm, tm, tm, tm, ok},
        ScalarCase{"booleanTrue", "true", tm, tm, tm, ok, tm, tm},
        ScalarCase{"numberAsText", R"("2")", tm, tm, tm, tm, ok, tm},
        ScalarCase{"booleanAsText", R"("true")", tm, tm, tm, tm, ok, tm},
        ScalarCase{"object", "{}", tm, tm, tm, tm, tm, tm},
        ScalarCase{"array", "[]", tm, tm, tm, tm, tm, tm}),
    caseName<ScalarCase>);

TEST(JsonReader, ErrorsCarryTheFullPathOfTheFailingValue)
{
    struct Case {
        const char* body;
        Kind kind;
        const char* path;
    };
    const Case cases[] = {
        {R"({"data":{"checkoutSession":{"cart":{"items":[{"name":"a"},{"name":"b"},{"name":7}]}}}})",
            Kind::typeMismatch, "data.checkoutSession.cart.items[2].name"},
        {R"({"data":{"checkoutSession":{"cart":{"items":[{"name":"a"},{}]}}}})", Kind::keyNotFound,
            "data.checkoutSession.cart.items[1].name"},
        {R"({"data":{"checkoutSession":{"cart":{"items":[{"name":"a"},null]}}}})", Kind::valueNotFound,
            "data.checkoutSession.cart.items[1]"},
        {R"({"data":{"checkoutSession":{"cart":{"items":{}}}}})", Kind::typeMismatch,
            "data.checkoutSession.cart.items"},
        {R"({"data":{"checkoutSession":{"cart":{"intent":"sale"}}}})", Kind::dataCorrupted,
            "data.checkoutSession.cart.intent"},
        {R"({"data":{"checkoutSession":{"cart":[]}}})", Kind::typeMismatch, "data.checkoutSession.cart"},
        {R"({"data":{"checkoutSession":null}})", Kind::valueNotFound, "data.checkoutSession"},
        {R"({"data":{}})", Kind::keyNotFound, "data.checkoutSession"},
        {R"({"data":"x"})", Kind::typeMismatch, "data"},
        {R"({})", Kind::keyNotFound, "data"},
        {R"([])", Kind::typeMismatch, ""},
        {R"(null)", Kind::valueNotFound, ""},
    };
    for (const auto& c : cases) {
        auto decoded = json::decode<Envelope>(parsed(c.body));
        ASSERT_FALSE(decoded.has_value()) << c.body;
        EXPECT_EQ(decoded.error().kind(), c.kind) << c.body;
        EXPECT_EQ(decoded.error().path(), c.path) << c.body;
    }
}

TEST(JsonReader, DecodesAGoodDocumentCompletely)
{
    auto decoded = json::decode<Envelope>(parsed(R"({"data":{"checkoutSession":{"cart":{
        "cartId":"EC-1","intent":"ORDER","items":[{"name":"a","quantity":3},{"name":"b","quantity":null}],
        "unknown":{"ignored":[1,2]}}}},"errors":[]})"));
    ASSERT_TRUE(decoded.has_value()) << decoded.error().description();
    ASSERT_TRUE(decoded->cart.has_value());
    EXPECT_EQ(decoded->cart->cartID, "EC-1");
    EXPECT_EQ(decoded->cart->intent, Intent::order);
    ASSERT_EQ(decoded->cart->items.size(), 2u);
    EXPECT_EQ(decoded->cart->items[0].quantity, 3);
    EXPECT_EQ(decoded->cart->items[1].name, "b");
    EXPECT_EQ(decoded->cart->items[1].quantity, 0);

    auto empty = json::decode<Envelope>(parsed(R"({"data":{"checkoutSession":{"cart":{"items":null}}}})"));
    ASSERT_TRUE(empty.has_value());
    EXPECT_EQ(empty->cart->cartID, "");
    EXPECT_FALSE(empty->cart->intent.has_value());
    EXPECT_TRUE(empty->cart->items.empty());
}

TEST(JsonReader, TheFirstFailureInReadOrderIsReportedAndLaterReadsChangeNothing)
{
    // "cartId" is read first whatever the order of the text, so its error wins over the later two.
    auto decoded = json::decode<Cart>(parsed(R"({"items":[null],"intent":5,"cartId":false})"));
    ASSERT_FALSE(decoded.has_value());
    EXPECT_EQ(decoded.error().path(), "cartId");

    const auto rDoc = parsed(R"({"a":1,"b":"x","c":"y"})");
    json::KeyedReader r(rDoc, json::Path::root());
    EXPECT_EQ(r.required<std::string>("a"), "");
    EXPECT_EQ(r.required<std::string>("b"), "");           // skipped, not read
    EXPECT_EQ(r.defaulted<std::string>("c", "d"), "");     // nothing after a failure
    EXPECT_FALSE(r.optional<std::string>("c").has_value());
    EXPECT_FALSE(r.lenient<std::string>("c").has_value());
    r.fail(json::DecodeError(Kind::dataCorrupted, json::Path::root()));
    ASSERT_TRUE(r.error().has_value());
    EXPECT_EQ(r.error()->kind(), Kind::typeMismatch);
    EXPECT_EQ(r.error()->path(), "a");
    EXPECT_FALSE(r.finish(0).has_value());
}

TEST(JsonReader, EnumerationsMatchRawTextsExactly)
{
    struct Case {
        const char* member;
        std::optional<Intent> strict;
        std::optional<Kind> strictError;
        std::optional<Intent> ifKnown;
        std::optional<Kind> ifKnownError;
    };
    const Case cases[] = {
        {R"("SALE")", Intent::sale, {}, Intent::sale, {}},
        {R"("ORDER")", Intent::order, {}, Intent::order, {}},
        {R"("Sale")", {}, Kind::dataCorrupted, {}, {}},
        {R"(" SALE")", {}, Kind::dataCorrupted, {}, {}},
        {R"("")", {}, Kind::dataCorrupted, {}, {}},
        {R"(null)", {}, {}, {}, {}},
        {R"(0)", {}, Kind::typeMismatch, {}, Kind::typeMismatch},
        {R"(["SALE"])", {}, Kind::typeMismatch, {}, Kind::typeMismatch},
    };
    for (const auto& c : cases) {
        const auto object = parsed(std::string(R"({"v":)") + c.member + "}");
        json::KeyedReader strict(object, json::Path::root());
        EXPECT_EQ(strict.optional<Intent>("v"), c.strict) << c.member;
        EXPECT_EQ(strict.failed() ? std::optional<Kind>(strict.error()->kind()) : std::nullopt, c.strictError)
            << c.member;
        json::KeyedReader known(object, json::Path::root());
        EXPECT_EQ(known.optionalIfKnown<Intent>("v"), c.ifKnown) << c.member;
        EXPECT_EQ(known.failed() ? std::optional<Kind>(known.error()->kind()) : std::nullopt, c.ifKnownError)
            << c.member;
    }
    EXPECT_EQ(intentRaw.rawValue(Intent::order), "ORDER");
    EXPECT_EQ(intentRaw.fromRaw("ORDER"), Intent::order);
    EXPECT_EQ(intentRaw.fromRaw("order"), std::nullopt);
    EXPECT_EQ(intentRaw.allCases(), (std::array<Intent, 2>{Intent::sale, Intent::order}));
}

TEST(JsonReader, MapsFromTextHoldRequiredMembers)
{
    using Params = std::map<std::string, std::string>;
    auto read = [](const char* body) {
        const auto rDoc = parsed(body);
    json::KeyedReader r(rDoc, json::Path::root());
        auto params = r.defaulted<Params>("requestParams");
        return r.finish(std::move(params));
    };
    EXPECT_EQ(read(R"({})").value(), Params{});
    EXPECT_EQ(read(R"({"requestParams":null})").value(), Params{});
    EXPECT_EQ(read(R"({"requestParams":{"a":"1","b c":""}})").value(), (Params{{"a", "1"}, {"b c", ""}}));

    auto wrongMember = read(R"({"requestParams":{"ok":"1","odd \"key\"":2}})");
    ASSERT_FALSE(wrongMember.has_value());
    EXPECT_EQ(wrongMember.error().kind(), Kind::typeMismatch);
    EXPECT_EQ(wrongMember.error().path(), R"(requestParams["odd \"key\""])");

    auto nullMember = read(R"({"requestParams":{"k":null}})");
    ASSERT_FALSE(nullMember.has_value());
    EXPECT_EQ(nullMember.error().kind(), Kind::valueNotFound);
    EXPECT_EQ(nullMember.error().path(), "requestParams.k");

    auto notObject = read(R"({"requestParams":["a"]})");
    ASSERT_FALSE(notObject.has_value());
    EXPECT_EQ(notObject.error().kind(), Kind::typeMismatch);
}

TEST(JsonReader, LenientReadsSwallowEveryFailureOfTheirOwnOnly)
{
    const auto rDoc = parsed(R"({"cart":{"items":[{"name":1}]},"after":"x"})");
    json::KeyedReader r(rDoc, json::Path::root());
    EXPECT_FALSE(r.lenient<Cart>("cart").has_value());
    EXPECT_FALSE(r.failed());
    EXPECT_EQ(r.required<std::string>("after"), "x");
    EXPECT_TRUE(r.finish(1).has_value());
}

TEST(JsonReader, NestedReadersShareTheFirstError)
{
    const auto rDoc = parsed(R"({"data":{"mobileSDKEligibility":{"molvan":{"eligibility":1}}},
                                    "extensions":{"correlationId":"c"}})");
    json::KeyedReader r(rDoc, json::Path::root());
    auto leaf = r.nested("data").nested("mobileSDKEligibility").nested("molvan");
    EXPECT_FALSE(leaf.required<bool>("eligibility"));
    // A later good read on the parent does not clear the child's failure.
    EXPECT_EQ(r.nested("extensions").required<std::string>("correlationId"), "");
    ASSERT_TRUE(r.failed());
    EXPECT_EQ(r.error()->path(), "data.mobileSDKEligibility.molvan.eligibility");
    EXPECT_EQ(r.error()->kind(), Kind::typeMismatch);

    const auto missingDoc = parsed(R"({"data":{}})");
    json::KeyedReader missing(missingDoc, json::Path::root());
    auto dead = missing.nested("data").nested("firebase").nested("auth");
    EXPECT_EQ(dead.required<std::string>("sessionToken"), "");
    EXPECT_EQ(missing.error()->kind(), Kind::keyNotFound);
    EXPECT_EQ(missing.error()->path(), "data.firebase");
}

TEST(JsonReader, UnkeyedReaderChecksEachElement)
{
    const auto rDoc = parsed(R"({"list":[{"name":"a"},null,3]})");
    json::KeyedReader r(rDoc, json::Path::root());
    auto list = r.nestedArray("list");
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list.nested(0).required<std::string>("name"), "a");
    EXPECT_FALSE(r.failed());
    (void)list.nested(1);
    ASSERT_TRUE(r.failed());
    EXPECT_EQ(r.error()->kind(), Kind::valueNotFound);
    EXPECT_EQ(r.error()->path(), "list[1]");
    EXPECT_EQ(list.size(), 0u);

    const auto topDoc = parsed(R"([1,2.5])");
    json::UnkeyedReader top(topDoc, json::Path::root());
    EXPECT_EQ(top.required<int>(0), 1);
    EXPECT_EQ(top.required<int>(1), 0);
    EXPECT_EQ(top.error()->path(), "[1]");
    EXPECT_EQ(top.error()->kind(), Kind::typeMismatch);

    const auto pastDoc = parsed(R"([])");
    json::UnkeyedReader past(pastDoc, json::Path::root());
    EXPECT_EQ(past.required<std::string>(0), "");
    EXPECT_EQ(past.error()->path(), "[0]");

    const auto notArrayDoc = parsed(R"({"list":{}})");
    json::KeyedReader notArray(notArrayDoc, json::Path::root());
    (void)notArray.nestedArray("list");
    EXPECT_EQ(notArray.error()->kind(), Kind::typeMismatch);
}

struct ResultRecord {
    int n = 0;
    static Result<ResultRecord> decode(const json::Value& value, const json::Path& path)
    {
        json::KeyedReader r(value, path);
        ResultRecord rec;
        rec.n = r.required<int>("n");
        if (!r.failed() && rec.n < 0)
            return std::unexpected(makeError("negative n"));
        return json::toResult(r.finish(std::move(rec)));
    }
};

TEST(JsonReader, RecordsReturningSharedErrorsKeepDecodeErrorsAndHideOthers)
{
    auto keep = json::decode<std::vector<ResultRecord>>(parsed(R"([{"n":1},{"n":"1"}])"));
    ASSERT_FALSE(keep.has_value());
    EXPECT_EQ(keep.error().kind(), Kind::typeMismatch);
    EXPECT_EQ(keep.error().path(), "[1].n");

    auto foreign = json::decode<std::vector<ResultRecord>>(parsed(R"([{"n":-1}])"));
    ASSERT_FALSE(foreign.has_value());
    EXPECT_EQ(foreign.error().kind(), Kind::dataCorrupted);
    EXPECT_EQ(foreign.error().path(), "[0]");
}

TEST(JsonReader, ErrorTextsNameKindAndPathButNeverTheValue)
{
    const char* secret = "SECRET-token-4111111111111111";
    const std::string bodies[] = {
        std::string(R"({"data":{"checkoutSession":{"cart":{"cartId":")") + secret + R"(","items":")" + secret
            + R"("}}}})",
        std::string(R"({"data":{"checkoutSession":{"cart":{"intent":")") + secret + R"("}}}})",
        std::string(R"({"data":{"checkoutSession":{"cart":{"items":[{"name":")") + secret + R"(","quantity":")"
            + secret + R"("}]}}}})",
        std::string(R"({"data":{"checkoutSession":")") + secret + R"("}})",
        std::string(R"({"data":{"checkoutSession":{"cart":{"cartId":")") + secret + R"(" ]}}})",
    };
    for (const auto& body : bodies) {
        auto decoded = json::Document::decode<Envelope>(body);
        ASSERT_FALSE(decoded.has_value()) << body;
        const auto text = decoded.error()->description();
        EXPECT_EQ(text.find("SECRET"), std::string::npos) << text;
        EXPECT_EQ(text.find("4111"), std::string::npos) << text;
        EXPECT_EQ(decoded.error()->domain(), "DecodingError");
    }
    auto one = json::decode<Envelope>(parsed(R"({"data":{"checkoutSession":{"cart":{"items":[{"name":7}]}}}})"));
    EXPECT_EQ(one.error().description(),
        "type mismatch at data.checkoutSession.cart.items[0].name: expected string, found integer");
    EXPECT_EQ(json::decode<Envelope>(parsed("[]")).error().description(),
        "type mismatch at the top level: expected object, found array");
}

TEST(JsonPath, RendersKeysIndicesAndHostileKeysSafely)
{
    const auto& root = json::Path::root();
    EXPECT_EQ(root.toString(), "");
    EXPECT_EQ(root.index(3).key("a").toString(), "[3].a");
    const std::string longKey(100, 'k');
    const std::string rendered = root.key("m").key(longKey).toString();
    EXPECT_LT(rendered.size(), 60u);
    EXPECT_EQ(root.key("m").key("a.b\n").toString(), R"(m["a.b\x0a"])");
    EXPECT_EQ(root.key("").toString(), R"([""])");
}

} // namespace
