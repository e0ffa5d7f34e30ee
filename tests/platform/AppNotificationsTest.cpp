#include "platform/notifications/AppNotifications.h"
#include "support/FakeUrlOpener.h"
#include "support/Pump.h"

#include <gtest/gtest.h>

#include <vector>

namespace molvan::platform {
namespace {

TEST(AppNotificationsTest, PostReachesObserversOfThatNameInOrder)
{
    std::vector<std::string> calls;
    const auto a = AppNotifications::addObserver(AppNotification::didBecomeActive, [&] { calls.push_back("a"); });
    const auto b = AppNotifications::addObserver(AppNotification::didBecomeActive, [&] { calls.push_back("b"); });
    const auto r = AppNotifications::addObserver(AppNotification::willResignActive, [&] { calls.push_back("r"); });

    AppNotifications::post(AppNotification::didBecomeActive);
    EXPECT_EQ(calls, (std::vector<std::string> { "a", "b" }));
    AppNotifications::post(AppNotification::willResignActive);
    EXPECT_EQ(calls.back(), "r");

    for (auto id : { a, b, r })
        AppNotifications::removeObserver(id);
    calls.clear();
    AppNotifications::post(AppNotification::didBecomeActive);
    EXPECT_TRUE(calls.empty());
}

TEST(AppNotificationsTest, ObserverRemovedDuringDeliveryIsNotCalled)
{
    int laterCalls = 0;
    AppNotifications::ObserverId later = 0;
    const auto first = AppNotifications::addObserver(AppNotification::didBecomeActive,
        [&] { AppNotifications::removeObserver(later); });
    later = AppNotifications::addObserver(AppNotification::didBecomeActive, [&] { ++laterCalls; });
    AppNotifications::post(AppNotification::didBecomeActive);
    EXPECT_EQ(laterCalls, 0);
    AppNotifications::removeObserver(first);
}

TEST(UrlOpenerTest, FakeRecordsAndCompletesLater)
{
    test::FakeUrlOpener opener(false);
    std::optional<bool> result;
    UrlOpener::current().open(QUrl("https://web.example/x"), [&](bool opened) { result = opened; });
    ASSERT_EQ(opener.opened().size(), 1u);
    EXPECT_FALSE(result.has_value()); // never synchronously
    ASSERT_TRUE(test::pumpUntil([&] { return result.has_value(); }));
    EXPECT_FALSE(*result);
    EXPECT_EQ(opener.completions(), 1);
}

} // namespace
} // namespace molvan::platform
