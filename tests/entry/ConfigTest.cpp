#include "EntryFakes.h"
#include "config/OnApprove.h"
#include "config/OnCancel.h"
#include "config/OnError.h"
#include "entry/ConfigVerifier.h"
#include "entry/ExtendedConfig.h"
#include "platform/json/Json.h"

#include <gtest/gtest.h>

namespace molvan {
namespace {

std::shared_ptr<ConfigRecord> config(std::string clientID, std::string payToken, std::string link, std::string scheme,
                               Environment e)
{
    return ConfigRecord::make(std::move(clientID), std::move(payToken), std::move(link), std::move(scheme), nullptr, nullptr,
                        nullptr, e);
}

TEST(ConfigTest, EqualityLooksAtEnvironmentUniversalLinkAndSchemeOnly)
{
    auto base = config("client", "EC-1", "https://shop/app", "shop", Environment::sandbox);
    struct Case {
        const char* label;
        std::shared_ptr<ConfigRecord> other;
        bool equal;
    };
    auto withCallbacks = config("client", "EC-1", "https://shop/app", "shop", Environment::sandbox);
    withCallbacks->setOnCancel([] {});
    const Case cases[] = {
        {"other client and pay token", config("other", "EC-2", "https://shop/app", "shop", Environment::sandbox), true},
        {"other callbacks", withCallbacks, true},
        {"other environment", config("client", "EC-1", "https://shop/app", "shop", Environment::live), false},
        {"other universal link", config("client", "EC-1", "https://shop/x", "shop", Environment::sandbox), false},
        {"other scheme", config("client", "EC-1", "https://shop/app", "shop2", Environment::sandbox), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(base->isEqual(*c.other), c.equal);
    }
}

TEST(ConfigTest, FreshConfigurationDefaults)
{
    auto plain = config("client", "EC-1", "https://shop/app", "shop", Environment::stage);
    EXPECT_EQ(plain->payToken(), "EC-1");
    ASSERT_TRUE(plain->onLogout());
    plain->onLogout()(); // present, and does nothing
    EXPECT_FALSE(plain->onAuthenticate());
    EXPECT_FALSE(plain->onWebAuthenticate());
    EXPECT_EQ(plain->presentingViewController(), nullptr);

    // The optional-argument form stores absent texts as empty texts, not as absent.
    ExtendedConfig extended("client", std::nullopt, std::nullopt, "shop", nullptr, nullptr, nullptr, Environment::live);
    EXPECT_EQ(extended.payToken(), std::optional<std::string>(""));
    EXPECT_EQ(extended.universalLink(), "");
    EXPECT_FALSE(extended.isSDKFirebaseConfigured());
    EXPECT_EQ(extended.presentationMode(), PresentationMode::modal);
    extended.setFirebaseConfig(std::make_shared<test::FakeRealtimeLink>());
    EXPECT_TRUE(extended.isSDKFirebaseConfigured());

    // Its text form names no token.
    auto secret = config("client", "EC-SECRET", "", "shop", Environment::live);
    EXPECT_EQ(secret->description().find("EC-SECRET"), std::string::npos);
}

TEST(ConfigTest, WebButtonConfigurationCopiesTheBodyAtConstruction)
{
    auto body = std::make_shared<QPBQueryBodyConfig>(QPBQueryBodyConfig{"meta", "uid-1", "https://shop/page", "btn-1"});
    auto link = std::make_shared<test::FakeRealtimeLink>();
    auto extended = ExtendedConfig::makeForWebButton(body, link, Environment::sandbox, "client", std::nullopt, "shop",
                                                     nullptr, nullptr, nullptr);
    EXPECT_EQ(extended->payToken(), std::optional<std::string>(""));
    EXPECT_EQ(extended->universalLink(), "");
    EXPECT_TRUE(extended->isSDKFirebaseConfigured());
    EXPECT_EQ(extended->firebaseConfig(), link);
    EXPECT_EQ(extended->quickPayButtonQueryBodyConfig(), body);
    EXPECT_EQ(extended->sessionUID(), "uid-1");
    EXPECT_EQ(extended->pageUrl(), "https://shop/page");
    EXPECT_EQ(extended->buttonSessionID(), "btn-1");
    EXPECT_TRUE(extended->isEqual(*config("x", "y", "", "shop", Environment::sandbox)));

    body->pageUrl = "https://elsewhere/";
    EXPECT_EQ(extended->pageUrl(), "https://shop/page");
}

TEST(ConfigTest, IdentityCheckIsAnExactMatchAgainstTheFiveIdentities)
{
    const ExtendedConfigVerifier verifier;
    ASSERT_EQ(verifier.IDs.size(), 5u);
    // The stated forms: 32 lower-case hex digits; 24 lower-case ending in a digit; 60 and 80 of the URL-safe
    // base64 alphabet; the product's name and "Id".
    EXPECT_EQ(verifier.IDs[0].size(), 32u);
    EXPECT_EQ(verifier.IDs[0].find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(verifier.IDs[1].size(), 24u);
    EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(verifier.IDs[1].back())));
    EXPECT_EQ(verifier.IDs[2].size(), 60u);
    EXPECT_EQ(verifier.IDs[3].size(), 80u);
    for (const auto* id : {&verifier.IDs[2], &verifier.IDs[3]})
        EXPECT_EQ(id->find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"), std::string::npos);
    EXPECT_EQ(verifier.IDs[4].size(), 11u);
    EXPECT_TRUE(verifier.IDs[4].ends_with("Id"));

    for (const auto& id : verifier.IDs) {
        SCOPED_TRACE(id);
        EXPECT_TRUE(verifier.verify(*config(id, "", "", "", Environment::live)));
        std::string upper = id;
        for (auto& c : upper)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (upper != id) {
            EXPECT_FALSE(verifier.contains(upper));
        }
        EXPECT_FALSE(verifier.contains(" " + id));
        EXPECT_FALSE(verifier.contains(id + " "));
    }
    EXPECT_FALSE(verifier.contains(""));
    EXPECT_TRUE(ConfigVerifier().verify(*config("", "", "", "", Environment::live)));
}

TEST(RealtimeMessagesTest, EncodeLeavesAbsentFieldsOut)
{
    struct Case {
        const char* label;
        json::Value encoded;
        const char* expected;
    };
    const Case cases[] = {
        {"order only", OnApprove{.orderID = "EC-1"}.toJson(), R"({"orderID":"EC-1"})"},
        {"full approve", OnApprove{"EC-1", "P1", "PAY-1", "BA-1"}.toJson(),
         R"({"billingToken":"BA-1","orderID":"EC-1","payerID":"P1","paymentID":"PAY-1"})"},
        {"empty order", OnApprove{.orderID = ""}.toJson(), R"({"orderID":""})"},
        {"cancel", OnCancel{.expressCheckoutToken = "EC-2"}.toJson(), R"({"expressCheckoutToken":"EC-2"})"},
        {"error", OnError{.message = "Firebase took too long to send a message"}.toJson(),
         R"({"message":"Firebase took too long to send a message"})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(c.encoded, json::Value::parse(c.expected));
    }
}

TEST(RealtimeMessagesTest, DecodeTakesItsKeysAndRefusesWrongKinds)
{
    auto decode = [](auto tag, const char* text) {
        using T = decltype(tag);
        auto doc = json::Document::parse(text);
        EXPECT_TRUE(doc);
        return json::decode<T>(*doc);
    };
    auto approve = decode(OnApprove{}, R"({"orderID":"EC-1","payerID":null,"extra":1})");
    ASSERT_TRUE(approve);
    EXPECT_EQ(approve->orderID, "EC-1");
    EXPECT_EQ(approve->payerID, std::nullopt);
    EXPECT_FALSE(decode(OnApprove{}, R"({"payerID":"P1"})"));
    EXPECT_FALSE(decode(OnApprove{}, R"({"orderID":"EC-1","paymentID":5})"));

    auto cancel = decode(OnCancel{}, R"({"expressCheckoutToken":"EC-3","more":"x"})");
    ASSERT_TRUE(cancel);
    EXPECT_EQ(cancel->expressCheckoutToken, "EC-3");
    EXPECT_FALSE(decode(OnError{}, R"({"message":42})"));
    EXPECT_TRUE(decode(OnError{}, R"({"message":"x"})"));
}

} // namespace
} // namespace molvan
