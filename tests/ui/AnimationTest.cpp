#include "platform/ui/Animation.h"
#include "platform/ui/Easing.h"

#include "support/VirtualClock.h"

#include <gtest/gtest.h>

#include <vector>

using namespace molvan;
using molvan::ui::Curve;

TEST(Easing, CurvesHitTheirKnownPoints)
{
    struct Case {
        Curve curve;
        double t;
        double expected;
    };
    // Points of the standard cubic Beziers, worked out independently.
    const Case cases[] = {
        {Curve::linear, 0.25, 0.25},
        {Curve::easeInOut, 0.5, 0.5},
        {Curve::easeIn, 0.5, 0.3153},
        {Curve::easeOut, 0.5, 0.6847},
        {Curve::easeIn, 0.0, 0.0},
        {Curve::easeOut, 1.0, 1.0},
        {Curve::easeInOut, -1.0, 0.0}, // clamped
        {Curve::easeIn, 2.0, 1.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.curve) << " at " << c.t);
        EXPECT_NEAR(ui::ease(c.curve, c.t), c.expected, 1e-3);
    }
    // Monotonic: an eased value never runs backwards.
    for (Curve curve : {Curve::easeIn, Curve::easeOut, Curve::easeInOut}) {
        double last = 0.0;
        for (int i = 1; i <= 100; ++i) {
            const double v = ui::ease(curve, i / 100.0);
            EXPECT_GE(v, last);
            last = v;
        }
    }
}

TEST(Animation, StepsOnTheVirtualClockAndCompletesOnce)
{
    test::VirtualClock clock;
    std::vector<double> steps;
    std::vector<bool> completions;
    auto a = ui::Animation::run(platform::seconds(0.3), Curve::linear, [&](double p) { steps.push_back(p); },
        [&](bool finished) { completions.push_back(finished); });
    EXPECT_TRUE(steps.empty()); // nothing runs synchronously
    clock.advance(platform::seconds(0.15));
    ASSERT_FALSE(steps.empty());
    EXPECT_NEAR(steps.back(), 0.5, 1e-6);
    EXPECT_TRUE(completions.empty());
    clock.advance(platform::seconds(0.15));
    EXPECT_DOUBLE_EQ(steps.back(), 1.0);
    EXPECT_EQ(completions, std::vector<bool>{true});
    clock.advance(platform::seconds(1));
    EXPECT_EQ(completions.size(), 1u);
    EXPECT_FALSE(a->isRunning());
}

TEST(Animation, StopAndFinishNowEndWithTheirFlag)
{
    test::VirtualClock clock;
    struct Case {
        bool stop;
        bool expectedFinished;
        double expectedLast;
    };
    for (const Case c : {Case{true, false, 0.5}, Case{false, true, 1.0}}) {
        std::vector<double> steps;
        std::vector<bool> completions;
        auto a = ui::Animation::run(platform::seconds(1), Curve::linear, [&](double p) { steps.push_back(p); },
            [&](bool f) { completions.push_back(f); });
        clock.advance(platform::seconds(0.5));
        c.stop ? a->stop() : a->finishNow();
        a->stop(); // a second end does nothing
        clock.advance(platform::seconds(2));
        EXPECT_EQ(completions, std::vector<bool>{c.expectedFinished});
        EXPECT_NEAR(steps.back(), c.expectedLast, 1e-6);
    }
}

TEST(Animation, ZeroDurationAndDelay)
{
    test::VirtualClock clock;
    std::vector<double> steps;
    int done = 0;
    ui::Animation::run(platform::Duration(0), Curve::easeIn, [&](double p) { steps.push_back(p); }, [&](bool) { ++done; });
    ui::Animation::run(platform::seconds(0.2), Curve::linear, [&](double p) { steps.push_back(10 + p); },
        [&](bool) { ++done; }, platform::seconds(1.0));
    clock.runDue();
    EXPECT_EQ(steps, std::vector<double>{1.0});
    EXPECT_EQ(done, 1);
    clock.advance(platform::seconds(0.99));
    EXPECT_EQ(steps.size(), 1u); // the delayed one has not begun
    clock.advance(platform::seconds(0.21));
    EXPECT_EQ(done, 2);
    EXPECT_DOUBLE_EQ(steps.back(), 11.0);
}
