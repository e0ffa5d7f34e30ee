// The session's lifetime on virtual time, over the real server: an idle buyer's checkout ends by itself.
#include "CheckoutRun.h"
#include "support/Pump.h"
#include "support/VirtualClock.h"

#include <gtest/gtest.h>

namespace molvan::e2e {
namespace {

TEST(SessionTimer, AnIdleCheckoutIsCancelledOnceAfterFifteenMinutes)
{
    test::VirtualClock clock;
    auto owned = std::make_unique<CheckoutRun>();
    CheckoutRun& run = *owned;
    // The sheet's animations run on the virtual clock; answers from the server arrive in real time.
    const auto tick = [&] { clock.advance(platform::Duration(0.02)); };
    run.start("plain-card");
    ASSERT_TRUE(run.waitForHome(tick));
    ASSERT_EQ(run.host.outcomes(), 0);

    clock.advance(platform::Duration(880.0)); // still within the session's fifteen minutes
    run.settle();
    EXPECT_EQ(run.host.outcomes(), 0);

    clock.advance(platform::Duration(30.0));
    ASSERT_TRUE(run.waitForOutcome(tick));
    EXPECT_EQ(run.host.cancels, 1);
    EXPECT_TRUE(run.host.approvals.empty());
    EXPECT_TRUE(run.host.errors.empty());
    EXPECT_EQ(run.operations(), (std::vector<std::string>{"GET_USER_AND_CHECKOUT_SESSION"}));

    // The timer is gone with the session: much later, nothing more reaches the host.
    clock.advance(platform::Duration(2000.0));
    run.settle();
    EXPECT_EQ(run.host.cancels, 1);

    // Requests still in flight (analytics) took this clock when they started: let them end while it
    // lives, once the server is gone.
    owned.reset();
    test::pumpUntil([] { return false; }, std::chrono::milliseconds(500));
}

} // namespace
} // namespace molvan::e2e
