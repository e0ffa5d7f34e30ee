#include "platform/log/Redact.h"

#include <gtest/gtest.h>

namespace molvan {
namespace {

TEST(RedactTokenTest, HidesTheSecretButTellsTokensApart)
{
    const auto a = redact::token("A21AAFirstSecretToken");
    const auto b = redact::token("A21AASecondSecretToken");
    EXPECT_TRUE(a.starts_with("<redacted:")) << a;
    EXPECT_EQ(a.size(), std::string("<redacted:123456>").size());
    EXPECT_NE(a, b);
    EXPECT_EQ(a, redact::token("A21AAFirstSecretToken"));
    EXPECT_EQ(a.find("A21AA"), std::string::npos);
    EXPECT_EQ(redact::token(""), "");
}

TEST(RedactNameTest, SecretNames)
{
    for (auto name : { "euat", "auth", "Authorization", "access_token", "buyerAccessToken", "x-molvan-internal-euat",
             "idToken", "refresh_token", "lowScopedAccessToken", "facilitatorAccessToken", "x-api-key", "apiKey",
             "client_secret", "password", "Cookie", "Set-Cookie", "key", "sessionToken" })
        EXPECT_TRUE(redact::isSecretName(name)) << name;
    // The order's pay token and ordinary names stay readable.
    for (auto name : { "token", "checkoutToken", "inapp_xo", "redirect_uri", "fundingSource", "Content-Type",
             "molvan-client-context", "x-app-name", "" })
        EXPECT_FALSE(redact::isSecretName(name)) << name;
}

struct UrlCase {
    const char* input;
    std::vector<const char*> kept;
    std::vector<const char*> gone;
};

TEST(RedactUrlTest, Table)
{
    const UrlCase cases[] = {
        { "https://web.example/checkoutnow?token=EC-123&useraction=continue&euat=1#S3cretAccessToken",
            { "https://web.example/checkoutnow?token=EC-123&useraction=continue&euat=1#<redacted:" },
            { "S3cretAccessToken" } },
        { "https://db.example/sessions/abc.json?auth=IdTokenValue123&print=silent",
            { "sessions/abc.json?auth=<redacted:", "&print=silent" }, { "IdTokenValue123" } },
        { "https://web.example/cb#access_token=FragTok999&state=ok", { "#access_token=<redacted:", "&state=ok" },
            { "FragTok999" } },
        { "https://user:hunter2pass@host.example/p", { "https://user:<redacted:", "@host.example/p" }, { "hunter2pass" } },
        { "https://web.example/addcard#anchorText", { "https://web.example/addcard#anchorText" }, {} },
        { "https://web.example/x?flag&key=", { "?flag&key=" }, {} },
    };
    for (const auto& c : cases) {
        const auto out = redact::url(std::string_view(c.input));
        for (auto k : c.kept)
            EXPECT_NE(out.find(k), std::string::npos) << c.input << " -> " << out;
        for (auto g : c.gone)
            EXPECT_EQ(out.find(g), std::string::npos) << c.input << " -> " << out;
    }
    EXPECT_EQ(redact::url(QUrl("https://web.example/a?token=EC-1")), "https://web.example/a?token=EC-1");
}

TEST(RedactHeaderTest, OnlySecretHeadersAreMasked)
{
    EXPECT_EQ(redact::header("Content-Type", "application/json"), "application/json");
    EXPECT_TRUE(redact::header("x-molvan-internal-euat", "tok-123456").starts_with("<redacted:"));
    EXPECT_TRUE(redact::header("Authorization", "Bearer abc").starts_with("<redacted:"));
    EXPECT_EQ(redact::header("x-molvan-internal-euat", ""), ""); // an empty header stays visibly empty
}

struct TextCase {
    const char* input;
    const char* expected; // exact, or nullptr when only `gone` is checked
    std::vector<const char*> gone;
};

TEST(RedactTextTest, Table)
{
    const TextCase cases[] = {
        { "nothing to hide here: 42 items, EC-12345", "nothing to hide here: 42 items, EC-12345", {} },
        { "card 4111 1111 1111 1111 ok", "card ************1111 ok", {} },
        { "card 4111-1111-1111-1111.", "card ************1111.", {} },
        { "acct 123456789012", "acct ********9012", {} },
        { "short 12345678901 stays", "short 12345678901 stays", {} },
        { "long id 12345678901234567890123 stays", "long id 12345678901234567890123 stays", {} },
        { "version 1.0.9 and 3.14159265358979 stay", "version 1.0.9 and 3.14159265358979 stay", {} },
        { "mail jane.doe+x@shop.example.com now", "mail ***@shop.example.com now", {} },
        { "Authorization: Bearer eyJhbGciOiJIUzI1NiJ9.payload.sig", nullptr, { "eyJhbGciOiJIUzI1NiJ9" } },
        { "x-molvan-internal-euat: A21AAHeaderTok\nAccept: application/json", nullptr, { "A21AAHeaderTok" } },
        { R"({"buyerAccessToken":"A21AAJsonTok","token":"EC-9"})", nullptr, { "A21AAJsonTok" } },
        { R"(variables: {\"buyerAccessToken\":\"A21AAEscTok\"})", nullptr, { "A21AAEscTok" } },
        { "open https://w.example/checkoutnow?token=EC-1&euat=1#A21AAFragTok and go", nullptr, { "A21AAFragTok" } },
        { "GET /x.json?auth=IdTok0987654&print=silent", nullptr, { "IdTok0987654" } },
    };
    for (const auto& c : cases) {
        const auto out = redact::text(c.input);
        if (c.expected) {
            EXPECT_EQ(out, c.expected) << c.input;
        }
        for (auto g : c.gone)
            EXPECT_EQ(out.find(g), std::string::npos) << c.input << " -> " << out;
    }
    EXPECT_NE(redact::text(R"({"buyerAccessToken":"A21AAJsonTok","token":"EC-9"})").find(R"("token":"EC-9")"),
        std::string::npos);
}

TEST(RedactTextTest, RememberedSecretsAreMaskedAnywhere)
{
    redact::remember("rtdbSessionToken-abcdef");
    redact::remember("short"); // too short to register: would mask ordinary words
    const auto out = redact::text("the session rtdbSessionToken-abcdef is short");
    EXPECT_EQ(out.find("rtdbSessionToken-abcdef"), std::string::npos);
    EXPECT_NE(out.find("is short"), std::string::npos);
    redact::forgetAll();
    EXPECT_EQ(redact::text("rtdbSessionToken-abcdef"), "rtdbSessionToken-abcdef");
}

} // namespace
} // namespace molvan
