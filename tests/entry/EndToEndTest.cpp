// A whole checkout over the real engine, session state, steps, sheet and requests, against the sandbox:
// the host configures and starts, the payload arrives, and the buyer's cancel ends the session once.

#include "HostSession.h"
#include "config/Environment.h"
#include "core/SandboxServer.h"
#include "core/SandboxState.h"
#include "entry/SDK.h"
#include "entry/StateSessionAccess.h"
#include "events/Events.h"
#include "lifecycle/State.h"
#include "molvan/Approval.h"
#include "molvan/Checkout.h"
#include "molvan/ErrorInfo.h"
#include "molvan/ViewController.h"
#include "support/BusSpy.h"
#include "support/Pump.h"

#include <QStandardPaths>

#include <gtest/gtest.h>

namespace molvan {
namespace {

TEST(EndToEndTest, AHostStartsACheckoutThatReachesItsPayloadAndCancelsOnce)
{
    QStandardPaths::setTestModeEnabled(true);
    auto started = sandbox::SandboxServer::start({});
    ASSERT_TRUE(started) << started.error();
    auto server = std::move(*started);
    ASSERT_TRUE(environment::setCustomURLs(server->url(), server->url()));
    SessionAccess::install(StateSessionAccess::make());

    auto host = std::make_shared<ui::ViewController>();
    host->view()->resize(390, 844);
    int approvals = 0;
    int cancels = 0;
    std::vector<std::string> errors;
    auto config = Config::make("client-id-1", "EC-E2E", "https://shop.example/app", "shop",
        [&](const std::shared_ptr<const Approval>&) { ++approvals; },
        [&] { ++cancels; },
        [&](const std::shared_ptr<const ErrorInfo>& e) { errors.push_back(e->reason().value_or("")); },
        Environment::custom);
    config->setPresentingViewController(host);
    int asked = 0;
    config->setOnAuthenticate([&](Config::AuthenticateAnswer answer) {
        ++asked;
        answer(std::string("buyer-access-token"), nullptr);
    });

    Checkout::set(config);
    test::BusSpy spy({EventType::gqlPayload, EventType::openWeb, EventType::onCancel, EventType::sdkShutdown});
    Checkout::start(Experience::native);
    ASSERT_TRUE(test::pumpUntil([&] { return spy.count(EventType::gqlPayload) > 0 || spy.count(EventType::openWeb) > 0; }))
        << "no payload; errors: " << errors.size() << (errors.empty() ? "" : " first: " + errors[0]);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(spy.count(EventType::openWeb), 0u);
    const auto* payload = spy.last<EventTypeData::gqlPayload>();
    ASSERT_TRUE(payload);
    EXPECT_TRUE(payload->result.has_value());
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_EQ(State::shared()->authToken(), "buyer-access-token");

    // The buyer cancels on the sheet; a second cancel (the timer, say) finds the session ending.
    SDK::invalidatePaysheetSession();
    SDK::invalidatePaysheetSession();
    ASSERT_TRUE(test::pumpUntil([&] { return !SDK::shared().isSessionRunning(); }));
    EXPECT_EQ(cancels, 1);
    EXPECT_EQ(approvals, 0);
    EXPECT_EQ(spy.count(EventType::sdkShutdown), 1u);
    EXPECT_EQ(State::shared()->config(), nullptr);
    EXPECT_FALSE(SDK::shared().hasArmedTimer());

    test::endHostSession(host);
}

} // namespace
} // namespace molvan
