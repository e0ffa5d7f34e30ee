#include "support/WebFallbackFixture.h"
#include "lifecycle/steps/shutdown/ApproveWebCheckoutStep.h"
#include "platform/url/Url.h"
#include "platform/web/WebView.h"
#include "support/Pump.h"
#include "support/RealtimeSandbox.h"
#include "support/WebPage.h"
#include "weblink/web/WebCheckoutView.h"

#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace molvan;
using namespace molvan::test;

#ifdef MOLVAN_HAVE_WEBENGINE

class WebViewRoadTest : public WebFallbackTest {
protected:
    static void SetUpTestSuite() { s_sandbox = new test::RealtimeSandbox(); }
    static void TearDownTestSuite()
    {
        delete s_sandbox;
        s_sandbox = nullptr;
    }

    // The sandbox's checkout page for the pay token, approving by itself, returning to `redirect`.
    QUrl checkoutPage(const std::string& redirect, const std::string& token = "EC-7")
    {
        return s_sandbox->url("/checkoutnow?token=" + token + "&redirect_uri=" + QUrl::toPercentEncoding(QString::fromStdString(redirect)).toStdString()
            + "&inapp_xo=1");
    }

    // Taps the page's "Pay with Molvan" link the way a buyer does, until the sandbox has seen the
    // approval request.
    void clickPay(const std::string& token)
    {
        WebCheckoutView* view = router->webCheckoutView();
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(view->webView()->hasPage());
        ASSERT_TRUE(tapInPage(view->webView(), "pay", [&] { return s_sandbox->checkoutState(token) == "APPROVED"; }));
    }

    static inline test::RealtimeSandbox* s_sandbox = nullptr;
};

TEST_F(WebViewRoadTest, TheCompletionAddressEndsTheFlowOnceAndCarriesTheApproval)
{
    ASSERT_TRUE(s_sandbox->isRunning());
    router->start(WebExperienceType::wkWebView,
        {.initialURL = checkoutPage("zeverovu://molvanxo"), .completionURL = "zeverovu://molvanxo", .pageURL = std::nullopt,
            .route = WebRoute::fallback(FallbackType::unsupportedFlow)});
    ASSERT_EQ(handler->embeds, 1);
    clickPay("EC-7");
    ASSERT_TRUE(pumpUntil([&] { return !engine->shutdowns.empty(); }, std::chrono::seconds(60)));
    test::pumpEvents(20);
    EXPECT_EQ(engine->shutdowns, (std::vector<bool>{true}));
    EXPECT_TRUE(ended.empty());
    EXPECT_EQ(s_sandbox->checkoutState("EC-7"), "APPROVED");

    const std::string returned = State::shared()->webRedirectUriString();
    auto url = url::Url::parse(returned);
    ASSERT_TRUE(url) << returned;
    EXPECT_EQ(url->scheme(), "zeverovu");
    EXPECT_EQ(url->queryItem("token")->value, "EC-7");
    EXPECT_EQ(url->queryItem("PayerID")->value, "SBXPAYER1");

    // The approval step reads the same address.
    ApproveWebCheckoutStep step;
    bool completed = false;
    step.function()(State::shared(), [&](ErrorPtr error) {
        EXPECT_EQ(error, nullptr);
        completed = true;
    });
    ASSERT_TRUE(completed);
    ASSERT_EQ(engine->approvals.size(), 1u);
    EXPECT_EQ(engine->approvals[0].orderID, "EC-7");
    EXPECT_EQ(engine->approvals[0].payerID, "SBXPAYER1");
    ASSERT_TRUE(engine->approvals[0].paymentID);
    EXPECT_EQ(engine->approvals[0].paymentID->rfind("PAYID-SBX-", 0), 0u);
    EXPECT_EQ(State::shared()->webRedirectUriString(), "https://merchant.molvan.example/return");
}

TEST_F(WebViewRoadTest, ALookAlikeAddressDoesNotEndTheFlow)
{
    ASSERT_TRUE(s_sandbox->isRunning());
    router->start(WebExperienceType::wkWebView,
        {.initialURL = checkoutPage("zeverovu://molvanxo.example/", "EC-8"), .completionURL = "zeverovu://molvanxo"});
    clickPay("EC-8");
    test::pumpEvents(50);
    EXPECT_TRUE(engine->shutdowns.empty());
    EXPECT_TRUE(ended.empty());
    EXPECT_TRUE(State::shared()->webRedirectUriString().empty());
    EXPECT_FALSE(router->hasEnded());

    // Cancel ends it, once, through the completion with the route.
    auto* cancel = handler->held->findChild<QPushButton*>("webCheckoutCancel");
    ASSERT_NE(cancel, nullptr);
    QTest::mouseClick(cancel, Qt::LeftButton);
    QTest::mouseClick(cancel, Qt::LeftButton);
    EXPECT_EQ(ended.size(), 1u);
    EXPECT_TRUE(engine->shutdowns.empty());
}

#endif
