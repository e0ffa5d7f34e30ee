#include "lifecycle/SheetServices.h"
#include "lifecycle/Transition.h"
#include "lifecycle/steps/shutdown/MoveToShutdownPage.h"

#include "LifecycleFixture.h"
#include "molvan/ViewController.h"
#include "ui/paysheet/Paysheet.h"

using namespace molvan;
using namespace molvan::test;

namespace {

// The page steps against the real page registry rather than the fake.
class RealSheetTest : public LifecycleFixture {
protected:
    void SetUp() override
    {
        LifecycleFixture::SetUp();
        SheetServices::install(nullptr);
        Paysheet::dropShared();
    }
    void TearDown() override
    {
        Paysheet::dropShared();
        LifecycleFixture::TearDown();
    }
};

} // namespace

TEST_F(RealSheetTest, ThePageStepsMoveTheRealRegistry)
{
    auto sheets = SheetServices::current();
    EXPECT_EQ(sheets, SheetServices::realSheet());
    auto outcome = runStep<MoveToShutdownPage>();
    EXPECT_TRUE(outcome->completed);
    EXPECT_EQ(sheets->currentPageId(), loadingPageId<Transition::Shutdown>());
    EXPECT_FALSE(sheets->errorPageTransitionFinished());

    std::vector<std::pair<std::string, std::string>> changes;
    sheets->addSubscriber("test", [&](const std::string& now, const std::string& before) { changes.emplace_back(now, before); });
    sheets->presentPage(loadingPageId<Transition::Finishing>());
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0], (std::pair<std::string, std::string>{"LoadingPage<Finishing>", "LoadingPage<Shutdown>"}));
    EXPECT_TRUE(sheets->isPaysheetViewController(*sheets->makePaysheetViewController()));
    EXPECT_FALSE(sheets->isPaysheetViewController(ui::ViewController()));
}
