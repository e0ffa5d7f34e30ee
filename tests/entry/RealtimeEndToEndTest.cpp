// A checkout started from the web payment button, over the real engine, state, steps, sheet, requests
// and realtime link, against the sandbox's GraphQL and realtime database: the props arrive through the
// link, and the buyer's cancel reaches the host and the web page once.

#include "HostSession.h"
#include "config/Environment.h"
#include "entry/CheckoutEntry.h"
#include "entry/ConfigVerifier.h"
#include "entry/ExtendedConfig.h"
#include "entry/SDK.h"
#include "entry/StateSessionAccess.h"
#include "events/Events.h"
#include "lifecycle/State.h"
#include "molvan/Checkout.h"
#include "molvan/ErrorInfo.h"
#include "molvan/ViewController.h"
#include "platform/rtdb/RealtimeDatabase.h"
#include "support/BusSpy.h"
#include "support/FakeUrlOpener.h"
#include "support/Pump.h"
#include "support/RealtimeSandbox.h"
#include "support/VirtualClock.h"

#include <QStandardPaths>

#include <gtest/gtest.h>

namespace molvan {
namespace {

using SJson = test::RealtimeSandbox::Json;

TEST(RealtimeEndToEndTest, PropsArriveThroughTheLinkAndTheCancelReachesHostAndPageOnce)
{
    QStandardPaths::setTestModeEnabled(true);
    test::RealtimeSandbox sandbox;
    ASSERT_TRUE(sandbox.isRunning());
    ASSERT_TRUE(environment::setCustomURLs(sandbox.server().url(), sandbox.server().url()));
    SessionAccess::install(StateSessionAccess::make());
    test::FakeUrlOpener opener;

    auto host = std::make_shared<ui::ViewController>();
    host->view()->resize(390, 844);
    int cancels = 0;
    std::vector<std::string> errors;
    auto body = std::make_shared<QPBQueryBodyConfig>(
        QPBQueryBodyConfig{"meta", "u1", "https%3A%2F%2Fshop.example%2Fcart", "bs-1"});
    auto config = ExtendedConfig::makeForWebButton(body, rtdb::RealtimeDatabase::create(sandbox.app()),
        Environment::custom, ExtendedConfigVerifier().IDs[2], std::nullopt, "shop", nullptr, [&] { ++cancels; },
        [&](const std::shared_ptr<const ErrorInfo>& e) { errors.push_back(e->reason().value_or("")); });
    config->setPresentingViewController(host);
    config->setOnAuthenticate([](CheckoutConfig::AuthenticateAnswer answer) { answer(std::string("buyer-access-token"), nullptr); });

    CheckoutEntry::set(config);
    ASSERT_TRUE(SDK::shared().configVerified());
    test::BusSpy spy({EventType::gqlPayload, EventType::openWeb, EventType::onCancel});
    Checkout::start(Experience::webToApp);

    // The web button writes its props once the link watches for them.
    ASSERT_TRUE(test::pumpUntil([&] { return sandbox.openStreams() == 1; }))
        << sandbox.server().state().requests().dump().substr(0, 3000);
    const SJson props = {{"orderID", "EC-RT"}, {"facilitatorAccessToken", "fat-1"}, {"buttonSessionID", "bs-1"},
                         {"commit", false}};
    sandbox.put("users/u1/messages/p1", SJson(SJson{{"id", "p1"}, {"name", "setProps"}, {"message_data", props}}.dump()));
    ASSERT_TRUE(test::pumpUntil([&] { return spy.count(EventType::gqlPayload) + spy.count(EventType::openWeb) > 0; }))
        << (errors.empty() ? "no error" : errors[0]);
    EXPECT_EQ(spy.count(EventType::openWeb), 0u);
    ASSERT_TRUE(SDK::props());
    EXPECT_EQ(SDK::props()->orderID, "EC-RT");
    EXPECT_EQ(State::shared()->payToken(), "EC-RT");

    SDK::invalidatePaysheetSession();
    ASSERT_TRUE(test::pumpUntil([&] { return !SDK::shared().isSessionRunning() && !opener.opened().empty(); }));
    EXPECT_EQ(cancels, 1);
    EXPECT_TRUE(errors.empty()) << errors.front();
    // The merchant's page opens, decoded.
    EXPECT_EQ(opener.opened(), std::vector<QUrl>{QUrl("https://shop.example/cart")});

    // The cancel message sits in the session's message path, as a string value holding the envelope.
    ASSERT_TRUE(test::pumpUntil([&] {
        const SJson messages = sandbox.value("users/u1/messages");
        if (!messages.is_object())
            return false;
        for (const auto& [id, value] : messages.items()) {
            if (!value.is_string())
                continue;
            const SJson envelope = SJson::parse(value.get<std::string>(), nullptr, false);
            if (envelope.is_object() && envelope.contains("message_data")
                && envelope["message_data"].value("expressCheckoutToken", "") == "EC-RT")
                return true;
        }
        return false;
    }));
    // Nothing of the link stays for the next session.
    EXPECT_FALSE(SDK::shared().realtimeClosures().onCancelRTDBMessageClosure);

    test::endHostSession(host);
}

// A web button that hands over no session UID: nothing is asked of the server for it, and the session
// ends at once with its one error, not at the session timer.
TEST(RealtimeEndToEndTest, AnEmptySessionUIDEndsTheSessionOnceBeforeAnyRequest)
{
    QStandardPaths::setTestModeEnabled(true);
    test::RealtimeSandbox sandbox;
    ASSERT_TRUE(sandbox.isRunning());
    ASSERT_TRUE(environment::setCustomURLs(sandbox.server().url(), sandbox.server().url()));
    SessionAccess::install(StateSessionAccess::make());
    test::FakeUrlOpener opener;
    test::VirtualClock clock;

    auto host = std::make_shared<ui::ViewController>();
    host->view()->resize(390, 844);
    int cancels = 0;
    std::vector<std::shared_ptr<const ErrorInfo>> errors;
    auto body = std::make_shared<QPBQueryBodyConfig>(QPBQueryBodyConfig{"meta", "", "https%3A%2F%2Fshop.example%2Fcart", "bs-1"});
    auto config = ExtendedConfig::makeForWebButton(body, rtdb::RealtimeDatabase::create(sandbox.app()),
        Environment::custom, ExtendedConfigVerifier().IDs[2], std::nullopt, "shop", nullptr, [&] { ++cancels; },
        [&](const std::shared_ptr<const ErrorInfo>& e) { errors.push_back(e); });
    config->setPresentingViewController(host);
    config->setOnAuthenticate([](CheckoutConfig::AuthenticateAnswer answer) { answer(std::string("buyer-access-token"), nullptr); });

    CheckoutEntry::set(config);
    Checkout::start(Experience::webToApp);
    ASSERT_TRUE(test::pumpUntil([&] {
        clock.advance(platform::seconds(0.5)); // the sheet's animations; far below the 10-second time-out
        return !SDK::shared().isSessionRunning();
    }));
    clock.advance(platform::seconds(900));
    test::pumpEvents(10);

    EXPECT_EQ(cancels, 0);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0]->endsSession());
    EXPECT_EQ(errors[0]->reason().value_or("").rfind("The web button's session could not be read", 0), 0u)
        << errors[0]->reason().value_or("");
    EXPECT_TRUE(sandbox.requests("GetFireBaseSessionToken").empty());
    EXPECT_TRUE(sandbox.requests("RTDB_SIGN_IN").empty());

    test::endHostSession(host);
}

} // namespace
} // namespace molvan
