#include "support/WebFallbackFixture.h"
#include "lifecycle/State.h"
#include "lifecycle/steps/shutdown/ApproveWebCheckoutStep.h"
#include "platform/url/Url.h"
#include "support/FakeUrlOpener.h"
#include "support/LogCapture.h"
#include "support/Pump.h"
#include "support/RealtimeSandbox.h"
#include "support/VirtualClock.h"
#include "weblink/web/WebCheckoutView.h"
#include "weblink/web/WebExperienceRouter.h"

#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace molvan;
using molvan::test::pumpUntil;

using namespace molvan::test;


// -- the in-app browser road ------------------------------------------------------------------------

TEST_F(WebFallbackTest, PollsEveryFiveSecondsUntilApproved)
{
    test::VirtualClock clock;
    test::FakeUrlOpener opener;
    test::LogCapture logs;
    // Each tick answers the next of these: no state yet, a failure, still payable, approved.
    std::vector<Result<std::optional<std::string>>> answers{std::optional<std::string>(),
        std::unexpected(makeError("poll failed")), std::optional<std::string>("PAYABLE"), std::optional<std::string>("APPROVED")};
    std::vector<std::pair<std::string, std::string>> asked;
    router->setCheckoutStatePoll([&](const std::string& auth, const std::string& pay, auto answer) {
        asked.emplace_back(auth, pay);
        answer(answers[std::min(asked.size(), answers.size()) - 1]);
    });
    const WebRoute route = WebRoute::fallback(FallbackType::eligibilityFailure);
    router->start(WebExperienceType::sfSafariViewController,
        {.initialURL = QUrl("https://www.sandbox.molvan.com/checkoutnow?token=EC-7"), .completionURL = std::nullopt,
            .pageURL = std::nullopt, .route = route});
    ASSERT_TRUE(pumpUntil([&] { return opener.opened().size() == 1; }));
    EXPECT_EQ(opener.opened()[0], QUrl("https://www.sandbox.molvan.com/checkoutnow?token=EC-7"));
    EXPECT_EQ(handler->embeds, 0);

    clock.advance(platform::seconds(4.9));
    EXPECT_TRUE(asked.empty());
    for (int tick = 1; tick <= 3; ++tick) {
        clock.advance(platform::seconds(5));
        EXPECT_EQ(asked.size(), std::size_t(tick));
        EXPECT_TRUE(ended.empty()) << "tick " << tick; // absent, failed and payable all keep polling
        EXPECT_TRUE(router->isPolling());
    }
    clock.advance(platform::seconds(5));
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0], route);
    EXPECT_FALSE(router->isPolling());
    clock.advance(platform::seconds(60));
    EXPECT_EQ(asked.size(), 4u);
    EXPECT_EQ(ended.size(), 1u);
    EXPECT_EQ(asked[0], (std::pair<std::string, std::string>{"buyer-token", "EC-7"}));
    EXPECT_TRUE(logs.contains("Polling...current checkout state: APPROVED"));
    EXPECT_TRUE(logs.contains("Polling...current checkout state: PAYABLE"));
    EXPECT_TRUE(engine->shutdowns.empty()); // the sheet turns the completion into the shutdown
}

TEST_F(WebFallbackTest, ALateAnswerAfterTheEndIsDropped)
{
    test::VirtualClock clock;
    test::FakeUrlOpener opener;
    std::vector<std::function<void(Result<std::optional<std::string>>)>> pending;
    router->setCheckoutStatePoll([&](const std::string&, const std::string&, auto answer) { pending.push_back(answer); });
    router->start(WebExperienceType::sfSafariViewController, {.initialURL = QUrl("https://www.molvan.com/checkoutnow")});
    clock.advance(platform::seconds(10)); // two polls in flight
    ASSERT_EQ(pending.size(), 2u);
    pending[1](std::optional<std::string>("APPROVED"));
    pending[0](std::optional<std::string>("APPROVED"));
    EXPECT_EQ(ended.size(), 1u);
}

// -- the web-view road, in Qt WebEngine --------------------------------------------------------------

TEST(WebCheckoutView, MatchesOnlyTheCompletionAddress)
{
    const QString completion = "zeverovu://molvanxo";
    struct Case {
        const char* url;
        bool matches;
    };
    for (const Case& c : std::vector<Case>{{"zeverovu://molvanxo?token=EC-1&return_uri=x", true},
             {"zeverovu://molvanxo", true},
             {"ZEVEROVU://MolvanXO/?a=1", true},
             {"zeverovu://molvanxo#frag", true},
             {"zeverovu://molvanxo.example?token=EC-1", false},
             {"zeverovu://molvanxoo", false},
             {"zeverovu://molvanxo/other", false},
             {"zeverovu://evil@molvanxo", false},
             {"zeverovu://molvanxo:8080", false},
             {"https://molvanxo/?redirect=zeverovu://molvanxo", false},
             {"https://shop.example/zeverovu://molvanxo", false},
             {"zeverovux://molvanxo", false}}) {
        EXPECT_EQ(WebCheckoutView::isCompletionAddress(QUrl(c.url), completion), c.matches) << c.url;
    }
}

// A web completion address is the same address whether or not its scheme's default port is written.
TEST(WebCheckoutView, MatchesTheCompletionAddressWrittenWithItsDefaultPort)
{
    struct Case {
        const char* completion;
        const char* url;
        bool matches;
    };
    for (const Case& c : std::vector<Case>{{"https://shop.example/done", "https://shop.example:443/done?token=EC-1", true},
             {"https://shop.example:443/done", "https://shop.example/done", true},
             {"HTTPS://shop.example/done", "https://shop.example:443/done", true},
             {"http://127.0.0.1/done", "http://127.0.0.1:80/done", true},
             {"https://shop.example/done", "https://shop.example:8443/done", false},
             {"https://shop.example/done", "https://shop.example:80/done", false},
             {"http://127.0.0.1/done", "http://127.0.0.1:443/done", false}}) {
        EXPECT_EQ(WebCheckoutView::isCompletionAddress(QUrl(c.url), c.completion), c.matches) << c.completion << " vs " << c.url;
    }
}


TEST_F(WebFallbackTest, TheBrowserOpensOnlyWebAddresses)
{
    test::VirtualClock clock;
    test::FakeUrlOpener opener;
    for (const char* address : {"http://shop.example/checkoutnow", "file:///etc/passwd", "javascript:alert(1)"}) {
        auto other = WebExperienceRouter::create(nullptr);
        other->start(WebExperienceType::sfSafariViewController, {.initialURL = QUrl(address)});
    }
    test::pumpEvents(10);
    EXPECT_TRUE(opener.opened().empty());
}
