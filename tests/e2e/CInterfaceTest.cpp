// A host written in C runs the same checkout through molvan/mlc.h.
#include "CheckoutRun.h"
#include "platform/ui/KeyWindow.h"
#include "support/Pump.h"

#include <molvan/mlc.h>

#include <gtest/gtest.h>

#include <algorithm>

namespace molvan::e2e {
namespace {

struct CHost {
    int approvals = 0;
    int cancels = 0;
    int errors = 0;
    std::string payerID, ecToken, intent;
    std::vector<std::string> reasons;
    std::vector<int> endsSession;
};

void approved(const MLCApproval* a, void* data)
{
    auto* host = static_cast<CHost*>(data);
    ++host->approvals;
    host->payerID = mlc_approval_payer_id(a);
    host->ecToken = mlc_approval_ec_token(a);
    host->intent = mlc_approval_intent(a);
}
void cancelled(void* data) { ++static_cast<CHost*>(data)->cancels; }
void failed(const MLCErrorInfo* e, void* data)
{
    auto* host = static_cast<CHost*>(data);
    ++host->errors;
    const char* reason = mlc_error_info_reason(e);
    host->reasons.push_back(reason ? reason : "");
    host->endsSession.push_back(mlc_error_info_ends_session(e));
}
void authenticate(MLCAuthAnswer* answer, void*) { mlc_auth_answer_send(answer, CheckoutRun::buyerToken, nullptr); }

TEST(CInterface, ACheckoutConfiguredInCIsApprovedOnce)
{
    CheckoutRun run;
    ASSERT_EQ(mlc_set_custom_urls(run.server().url().c_str(), run.server().url().c_str()), 1);

    CHost host;
    MLCConfig* config = mlc_config_new(CheckoutRun::clientID, "plain-card:c-host", "https://shop.example/app", "cshop",
                                       approved, cancelled, failed, &host, MLC_ENVIRONMENT_CUSTOM);
    ASSERT_NE(config, nullptr);
    mlc_config_set_on_authenticate(config, authenticate, nullptr);
    // The host names its window; no key window is registered anywhere.
    ui::KeyWindow::set(nullptr);
    mlc_config_set_presenter(config, run.window());
    mlc_checkout_set_config(config);
    mlc_config_release(config);
    run.watchSession();
    mlc_checkout_start();

    ASSERT_TRUE(run.waitForHome());
    run.continueOnHome();
    ASSERT_TRUE(test::pumpUntil([&] { return host.approvals + host.cancels + host.errors > 0; }, std::chrono::seconds(20)));
    run.settle();

    EXPECT_EQ(host.approvals, 1);
    EXPECT_EQ(host.cancels + host.errors, 0);
    EXPECT_EQ(host.payerID, "SBXBUYER1");
    EXPECT_EQ(host.ecToken, "plain-card");
    EXPECT_EQ(host.intent, "SALE");
    EXPECT_EQ(run.operations(), (std::vector<std::string>{"GET_USER_AND_CHECKOUT_SESSION", "APPROVE_PAYMENT"}));
}

TEST(CInterface, WithoutAWindowToPresentOverTheHostHearsWhyOnce)
{
    CheckoutRun run;
    ASSERT_EQ(mlc_set_custom_urls(run.server().url().c_str(), run.server().url().c_str()), 1);
    ui::KeyWindow::set(nullptr); // no key window, and the host names none

    CHost host;
    MLCConfig* config = mlc_config_new(CheckoutRun::clientID, "plain-card:c-nowindow", "https://shop.example/app",
                                       "cshop", approved, cancelled, failed, &host, MLC_ENVIRONMENT_CUSTOM);
    ASSERT_NE(config, nullptr);
    mlc_config_set_on_authenticate(config, authenticate, nullptr);
    mlc_checkout_set_config(config);
    mlc_config_release(config);
    run.watchSession();
    mlc_checkout_start();

    ASSERT_TRUE(test::pumpUntil([&] { return host.approvals + host.cancels + host.errors > 0; }, std::chrono::seconds(20)));
    run.settle();
    EXPECT_EQ(host.approvals + host.cancels, 0);
    ASSERT_EQ(host.errors, 1);
    EXPECT_NE(host.reasons[0].find("window"), std::string::npos) << host.reasons[0];
    EXPECT_NE(host.reasons[0].find("mlc_config_set_presenter"), std::string::npos) << host.reasons[0];
    EXPECT_EQ(host.endsSession, std::vector<int>{1});
    // The session ended by itself, at once, not fifteen minutes later by its timer.
    const auto& steps = run.stepsStarted();
    EXPECT_TRUE(test::pumpUntil([&] { return std::ranges::find(steps, "Reset environment") != steps.end(); },
                                std::chrono::seconds(5)));
    EXPECT_EQ(host.approvals + host.cancels + host.errors, 1);
}

} // namespace
} // namespace molvan::e2e
