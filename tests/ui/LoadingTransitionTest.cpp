#include "events/Events.h"
#include "lifecycle/Transition.h"
#include "platform/ui/View.h"
#include "ui/foundation/L10n.h"
#include "ui/paysheet/LoadingPage.h"
#include "ui/paysheet/Paysheet.h"

#include "support/VirtualClock.h"

#include <gtest/gtest.h>

using namespace molvan;

namespace {

class HomePage final : public PaysheetPage {
public:
    MOLVAN_STATIC_IDENTIFIABLE(HomePage)
};

TEST(TransitionRules, StartAndStopByKind)
{
    const auto page = [](const QString& id) -> std::shared_ptr<PaysheetPage> {
        if (id == "Start") return std::make_shared<LoadingPage<Transition::Start>>();
        if (id == "Finishing") return std::make_shared<LoadingPage<Transition::Finishing>>();
        if (id == "Shutdown") return std::make_shared<LoadingPage<Transition::Shutdown>>();
        if (id == "Error") return std::make_shared<LoadingPage<Transition::Error>>();
        return std::make_shared<HomePage>();
    };
    using K = TransitionUI::Page;
    struct Case {
        K kind;
        const char* from;
        const char* to;
        bool start;
        bool stop;
    };
    const Case cases[] = {
        {K::loading, "Home", "Start", true, false},
        {K::loading, "Start", "Start", false, false}, // to itself: no start
        {K::loading, "Start", "Home", false, true},
        {K::finishing, "Home", "Finishing", true, false},
        {K::finishing, "Start", "Finishing", false, false}, // only from the home page
        {K::finishing, "Finishing", "Error", false, false},  // leaving its own page does not stop it
        {K::finishing, "Shutdown", "Home", false, true},
        {K::shutdown, "Home", "Shutdown", true, false},
        {K::shutdown, "Shutdown", "Start", false, true},
        {K::error, "Finishing", "Error", true, false},
        {K::error, "Home", "Error", false, false}, // only from the finishing page
        {K::error, "Shutdown", "Error", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.kind) << " " << c.from << " -> " << c.to);
        auto from = page(c.from);
        auto to = page(c.to);
        EXPECT_EQ(TransitionViewVM::shouldStartPlaying(c.kind, from.get(), to.get()), c.start);
        EXPECT_EQ(TransitionViewVM::shouldStopPlaying(c.kind, from.get(), to.get()), c.stop);
    }
    auto any = page("Start");
    EXPECT_FALSE(TransitionViewVM::shouldStartPlaying(K::loading, nullptr, any.get()));
    EXPECT_FALSE(TransitionViewVM::shouldStopPlaying(K::loading, any.get(), nullptr));
    Events::resetForConfiguration();
}

class LoadingPageTest : public ::testing::Test {
protected:
    void SetUp() override { Events::resetForConfiguration(); }
    void TearDown() override { Events::resetForConfiguration(); }
    void didChange(const std::shared_ptr<const ContentPage>& from, const std::shared_ptr<const ContentPage>& to)
    {
        Events::fire(EventTypeData::uiPageDidChange{{from, to}});
    }
    test::VirtualClock clock;
};

TEST_F(LoadingPageTest, TheStartSequencePlaysItsAssetsInTurnAndTheLastStays)
{
    auto page = makeLoadingPage<Transition::Start>();
    auto home = std::make_shared<HomePage>();
    auto& view = *page->transitionView();
    EXPECT_DOUBLE_EQ(view.desiredHeight(), 160);
    didChange(home, page);
    const auto assets = view.contentViews();
    ASSERT_EQ(assets.size(), 3u);
    EXPECT_EQ(assets[0]->label()->text(), L10n("STARTUP_1").text());
    EXPECT_TRUE(view.isPlayingContent());
    struct Probe {
        double at;
        double a0, a1, a2;
    };
    // The first asset fades in within 0.4 s; later ones within 0.8 s; each fades out over the last 0.8 s
    // of its 3.0 s slot while the next fades in; the last stays.
    const Probe probes[] = {
        {0.2, 0.5, 0, 0},
        {1.0, 1, 0, 0},
        {2.6, 0.5, 0, 0},
        {3.4, 0, 0.5, 0},
        {5.0, 0, 1, 0},
        {6.4, 0, 0, 0.5},
        {9.0, 0, 0, 1},
    };
    double t = 0;
    for (const auto& p : probes) {
        clock.advance(platform::seconds(p.at - t));
        t = p.at;
        SCOPED_TRACE(p.at);
        EXPECT_NEAR(ui::alpha(assets[0]), p.a0, 0.02);
        EXPECT_NEAR(ui::alpha(assets[1]), p.a1, 0.02);
        EXPECT_NEAR(ui::alpha(assets[2]), p.a2, 0.02);
    }
    EXPECT_FALSE(view.isPlayingContent());
    EXPECT_TRUE(page->viewModel()->finished);
    EXPECT_GT(view.desiredHeight(), 0);
    EXPECT_NE(view.desiredHeight(), 160); // now the first asset's height
}

TEST_F(LoadingPageTest, LeavingThePageStopsTheSequenceAndComingBackPlaysItAgain)
{
    auto start = makeLoadingPage<Transition::Start>();
    auto home = std::make_shared<HomePage>();
    auto& view = *start->transitionView();
    didChange(home, start);
    clock.advance(platform::seconds(1));
    didChange(home, start); // a start while playing is ignored
    EXPECT_TRUE(view.isAnimating());
    EXPECT_GT(clock.pendingCount(), 0u);
    didChange(start, home); // the page is no longer shown
    for (auto* a : view.contentViews())
        EXPECT_DOUBLE_EQ(ui::alpha(a), 0.0);
    // Nothing of the hidden sequence is left to run: no frame wakes the loop, no asset fades back in.
    EXPECT_FALSE(view.isAnimating());
    EXPECT_FALSE(view.isPlayingContent());
    EXPECT_EQ(clock.pendingCount(), 0u);
    EXPECT_EQ(clock.advance(platform::seconds(9)), 0);
    for (auto* a : view.contentViews())
        EXPECT_DOUBLE_EQ(ui::alpha(a), 0.0);
    EXPECT_FALSE(start->viewModel()->finished); // a stopped sequence did not play to its end
    // Coming back (a log-out shows the page again) plays again from the first asset, reusing the views.
    const auto before = view.contentViews();
    didChange(home, start);
    EXPECT_EQ(view.contentViews(), before);
    EXPECT_TRUE(view.isAnimating());
    clock.advance(platform::seconds(0.4));
    EXPECT_NEAR(ui::alpha(before[0]), 1.0, 0.02);
    clock.advance(platform::seconds(9));
    EXPECT_FALSE(view.isAnimating());
    EXPECT_TRUE(start->viewModel()->finished);
}

TEST_F(LoadingPageTest, ADestroyedPageLeavesNoFrameScheduled)
{
    auto start = makeLoadingPage<Transition::Start>();
    auto home = std::make_shared<HomePage>();
    didChange(home, start);
    clock.advance(platform::seconds(1));
    ASSERT_GT(clock.pendingCount(), 0u);
    std::weak_ptr<TransitionView> view = start->transitionView();
    start.reset();
    Events::resetForConfiguration(); // drops the view model's listener, and with it the view
    ASSERT_TRUE(view.expired());
    EXPECT_EQ(clock.pendingCount(), 0u);
    EXPECT_EQ(clock.advance(platform::seconds(9)), 0);
}

TEST_F(LoadingPageTest, TheErrorPageFinishesAfterThreeSeconds)
{
    auto finishing = makeLoadingPage<Transition::Finishing>();
    auto error = makeLoadingPage<Transition::Error>();
    EXPECT_EQ(error->id(), "LoadingPage<Error>");
    EXPECT_EQ(finishing->id(), "LoadingPage<Finishing>");
    didChange(finishing, error);
    clock.advance(platform::seconds(2.9));
    EXPECT_FALSE(error->viewModel()->finished);
    clock.advance(platform::seconds(0.1));
    EXPECT_TRUE(error->viewModel()->finished);
    // A second view model of one kind takes over the kind's listener.
    auto another = makeLoadingPage<Transition::Error>();
    EXPECT_EQ(Events::listenerIds(EventType::uiPageDidChange).size(), 2u);
}

} // namespace
