#include "platform/error/ErrorReason.h"
#include "platform/log/Redact.h"

#include <gtest/gtest.h>

#include <string>

using namespace molvan;

namespace {

TEST(ErrorReason, SafeTextIsOneLineWithoutQueriesOrSecrets)
{
    struct Case {
        const char* label;
        std::string text;
        std::string safe;
    };
    const Case cases[] = {
        {"plain", "connection refused", "connection refused"},
        {"lines and tabs", "first line\n\tsecond  line\r\n", "first line second line"},
        {"a query", "could not load https://a.example/x?token=EC-1&b=2 now", "could not load https://a.example/x now"},
        {"a fragment", "at https://a.example/x#A21AAtoken", "at https://a.example/x"},
        {"punctuation after the URL stays", "(see https://a.example/x?sig=1).", "(see https://a.example/x)."},
        {"two URLs", "zeverovu://molvanxo?token=1 and http://127.0.0.1:8080/p?q", "zeverovu://molvanxo and http://127.0.0.1:8080/p"},
        {"a given secret", "the order SECRETPAYTOKEN1 expired", "the order " + redact::token("SECRETPAYTOKEN1") + " expired"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(ErrorReason::safe(c.text, {"SECRETPAYTOKEN1"}), c.safe);
    }
}

TEST(ErrorReason, ALongReasonIsCutOnACharacterBoundary)
{
    std::string text;
    while (text.size() < 2 * ErrorReason::maxLength)
        text += "é"; // two bytes each
    const std::string safe = ErrorReason::safe(text);
    EXPECT_LE(safe.size(), ErrorReason::maxLength);
    ASSERT_TRUE(safe.ends_with("..."));
    const std::string kept = safe.substr(0, safe.size() - 3);
    EXPECT_EQ(kept.size() % 2, 0u); // no half of a character left
}

TEST(ErrorReason, NamesWhatFailedAndKeepsCapitalsThatAreNotASentenceStart)
{
    struct Case {
        const char* why;
        const char* reason;
    };
    for (const Case& c : {Case{"Data missing", "approval failed: data missing"}, Case{"HTTP 503", "approval failed: HTTP 503"},
             Case{"GraphQL errors: X", "approval failed: GraphQL errors: X"}, Case{"", "approval failed: no reason given"}}) {
        EXPECT_EQ(ErrorReason::of("approval", *makeError(c.why)), c.reason);
    }
    EXPECT_EQ(ErrorReason::of("", *makeError("Data missing")), "Data missing");
}

} // namespace
