#include "molvan/ViewController.h"
#include "platform/ui/KeyWindow.h"
#include "platform/ui/View.h"

#include "support/VirtualClock.h"

#include <gtest/gtest.h>

#include <QWidget>

#include <memory>
#include <string>
#include <vector>

using namespace molvan;
using molvan::ui::ViewController;

namespace {

// Records its callbacks into a shared journal, with whether it was being presented at the time.
class Recorder : public ViewController {
public:
    Recorder(std::string name, std::shared_ptr<std::vector<std::string>> journal)
        : m_name(std::move(name))
        , m_journal(std::move(journal))
    {
        setViewObjectName(QString::fromStdString(m_name));
    }
    void viewDidLoad() override { note("viewDidLoad"); }
    void viewWillAppear(bool animated) override { note(std::string("viewWillAppear") + (animated ? "(a)" : "") + (isBeingPresented() ? "[p]" : "")); }
    void viewDidAppear(bool) override { note(std::string("viewDidAppear") + (isBeingPresented() ? "[p]" : "")); }
    void viewWillDisappear(bool) override { note("viewWillDisappear"); }
    void viewDidDisappear(bool) override { note("viewDidDisappear"); }
    void willMove(ViewController* p) override { note(p ? "willMove(parent)" : "willMove(null)"); ViewController::willMove(p); }
    void didMove(ViewController* p) override { note(p ? "didMove(parent)" : "didMove(null)"); ViewController::didMove(p); }
    void note(const std::string& what) { m_journal->push_back(m_name + "." + what); }

private:
    std::string m_name;
    std::shared_ptr<std::vector<std::string>> m_journal;
};

// A controller whose own dismiss() runs a step first, like a sheet that slides down before it goes.
class ClosingFirst : public Recorder {
public:
    using Recorder::Recorder;
    void dismiss(bool animated, std::function<void()> completion) override
    {
        note("ownDismiss");
        ViewController::dismiss(animated, std::move(completion));
    }
};

class ViewControllerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        host = std::make_shared<Recorder>("host", journal);
        host->view()->resize(390, 844);
        host->view()->show();
        ui::KeyWindow::set(host);
        journal->clear();
    }
    void TearDown() override { ui::KeyWindow::set(nullptr); }

    test::VirtualClock clock;
    std::shared_ptr<std::vector<std::string>> journal = std::make_shared<std::vector<std::string>>();
    std::shared_ptr<Recorder> host;
};

TEST_F(ViewControllerTest, AnimatedPresentationFadesInThenCompletes)
{
    auto sheet = std::make_shared<Recorder>("sheet", journal);
    bool done = false;
    ASSERT_TRUE(host->present(sheet, true, [&] { done = true; }));

    QWidget* overlay = host->view()->findChild<QWidget*>("sheet");
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->parentWidget(), host->view()->window());
    EXPECT_EQ(overlay->geometry(), QRect(0, 0, 390, 844));
    EXPECT_DOUBLE_EQ(ui::alpha(overlay), 0.0);
    EXPECT_TRUE(sheet->isBeingPresented());
    EXPECT_EQ(host->presentedViewController(), sheet);
    EXPECT_EQ(sheet->presentingViewController(), host);

    clock.advance(platform::seconds(0.15));
    EXPECT_FALSE(done);
    EXPECT_NEAR(ui::alpha(overlay), 0.5, 0.01); // ease-in-out is symmetric about the middle

    clock.advance(platform::seconds(0.15));
    EXPECT_TRUE(done);
    EXPECT_DOUBLE_EQ(ui::alpha(overlay), 1.0);
    EXPECT_FALSE(sheet->isBeingPresented());
    EXPECT_EQ(*journal, (std::vector<std::string>{"sheet.viewDidLoad", "sheet.viewWillAppear(a)[p]", "sheet.viewDidAppear[p]"}));

    host->view()->window()->resize(500, 700);
    EXPECT_EQ(overlay->geometry(), QRect(0, 0, 500, 700)); // the overlay follows the window
}

TEST_F(ViewControllerTest, PresentRefusesWhileAlreadyPresentingAndTopMostFindsTheChain)
{
    auto first = std::make_shared<Recorder>("first", journal);
    auto second = std::make_shared<Recorder>("second", journal);
    ASSERT_TRUE(host->present(first, false));
    bool refusedRan = false;
    EXPECT_FALSE(host->present(second, false, [&] { refusedRan = true; }));
    EXPECT_FALSE(refusedRan);
    EXPECT_FALSE(first->present(first, false));  // itself
    EXPECT_FALSE(second->present(first, false)); // already presented elsewhere

    EXPECT_EQ(ui::KeyWindow::topMostViewController(), first);
    bool done = false;
    EXPECT_TRUE(ui::KeyWindow::topMostViewController()->present(second, false, [&] { done = true; }));
    EXPECT_TRUE(done); // not animated: synchronous
    EXPECT_EQ(ui::KeyWindow::topMostViewController(), second);
}

TEST_F(ViewControllerTest, DismissRulesOnEitherSide)
{
    struct Case {
        const char* name;
        bool fromPresenter;
    };
    for (const Case c : {Case{"presenter", true}, Case{"presented", false}}) {
        SCOPED_TRACE(c.name);
        auto sheet = std::make_shared<ClosingFirst>("sheet", journal);
        ASSERT_TRUE(host->present(sheet, false));
        journal->clear();
        int completions = 0;
        (c.fromPresenter ? static_cast<ViewController&>(*host) : *sheet).dismiss(true, [&] { ++completions; });
        EXPECT_TRUE(sheet->isBeingDismissed());
        sheet->dismiss(true, [&] { ++completions; }); // joins the running dismissal
        clock.advance(platform::seconds(0.3));
        EXPECT_EQ(completions, 2);
        EXPECT_EQ(host->presentedViewController(), nullptr);
        EXPECT_EQ(sheet->presentingViewController(), nullptr);
        EXPECT_EQ(host->view()->findChild<QWidget*>("sheet"), nullptr);
        EXPECT_EQ(journal->front(), "sheet.ownDismiss"); // the override runs whichever side asked
        EXPECT_EQ(journal->back(), "sheet.viewDidDisappear");
    }
    // Neither presenting nor presented: completes at once.
    int completions = 0;
    host->dismiss(true, [&] { ++completions; });
    EXPECT_EQ(completions, 1);
}

TEST_F(ViewControllerTest, DismissingThePresenterOfAStackTakesTheWholeStack)
{
    auto sheet = std::make_shared<Recorder>("sheet", journal);
    auto alert = std::make_shared<Recorder>("alert", journal);
    ASSERT_TRUE(host->present(sheet, false));
    ASSERT_TRUE(sheet->present(alert, false));
    bool done = false;
    host->dismiss(true, [&] { done = true; });
    clock.advance(platform::seconds(0.3));
    EXPECT_TRUE(done);
    EXPECT_EQ(host->presentedViewController(), nullptr);
    EXPECT_EQ(sheet->presentedViewController(), nullptr);
    EXPECT_EQ(ui::KeyWindow::topMostViewController(), host);
}

TEST_F(ViewControllerTest, DismissDuringTheFadeInCompletesThePresentationFirst)
{
    auto sheet = std::make_shared<Recorder>("sheet", journal);
    std::vector<std::string> order;
    ASSERT_TRUE(host->present(sheet, true, [&] { order.push_back("presented"); }));
    clock.advance(platform::seconds(0.1));
    sheet->dismiss(false, [&] { order.push_back("dismissed"); });
    EXPECT_EQ(order, (std::vector<std::string>{"presented", "dismissed"}));
    EXPECT_EQ(host->presentedViewController(), nullptr);
}

TEST_F(ViewControllerTest, EmbeddingSendsContainmentAndAppearanceAndFollowsTheHostSize)
{
    auto child = std::make_shared<Recorder>("child", journal);
    host->embed(child);
    EXPECT_EQ(*journal, (std::vector<std::string>{"child.willMove(parent)", "child.viewDidLoad", "child.didMove(parent)",
                            "child.viewWillAppear", "child.viewDidAppear"}));
    EXPECT_EQ(child->parent(), host);
    ASSERT_EQ(host->children().size(), 1u);
    QWidget* childView = host->view()->findChild<QWidget*>("child");
    ASSERT_NE(childView, nullptr);
    EXPECT_EQ(childView->geometry(), QRect(0, 0, 390, 844));
    host->view()->resize(320, 600);
    EXPECT_EQ(childView->geometry(), QRect(0, 0, 320, 600));

    journal->clear();
    child->unembed();
    EXPECT_EQ(*journal, (std::vector<std::string>{"child.willMove(null)", "child.viewWillDisappear", "child.didMove(null)",
                            "child.viewDidDisappear"}));
    EXPECT_EQ(child->parent(), nullptr);
    EXPECT_TRUE(host->children().empty());
    EXPECT_EQ(childView->parentWidget(), nullptr);
}

TEST_F(ViewControllerTest, EmbeddingInAHiddenParentSendsNoAppearanceUntilItIsPresented)
{
    auto sheet = std::make_shared<Recorder>("sheet", journal);
    auto web = std::make_shared<Recorder>("web", journal);
    sheet->embed(web); // the sheet's view is not on screen yet
    EXPECT_FALSE(web->isAppeared());
    ASSERT_TRUE(host->present(sheet, false));
    EXPECT_TRUE(web->isAppeared()); // appearance is forwarded to the children of a controller that appears
}

TEST_F(ViewControllerTest, DestroyingAPresenterReleasesItsPresentedController)
{
    auto presenter = std::make_shared<Recorder>("presenter", journal);
    presenter->view()->resize(100, 100);
    std::weak_ptr<ViewController> weakSheet;
    {
        auto sheet = std::make_shared<Recorder>("sheet", journal);
        weakSheet = sheet;
        ASSERT_TRUE(presenter->present(sheet, true));
    }
    clock.advance(platform::seconds(0.1));
    presenter.reset();
    EXPECT_TRUE(weakSheet.expired());
    clock.advance(platform::seconds(1)); // the abandoned fade must not touch freed views
}

} // namespace

namespace {

TEST_F(ViewControllerTest, AWindowAdoptedTwiceHasOneControllerAndWhatItPresents)
{
    auto window = std::make_unique<QWidget>();
    window->resize(390, 844);
    window->show();
    auto first = ViewController::adopt(window.get());
    auto sheet = std::make_shared<Recorder>("sheet", journal);
    ASSERT_TRUE(first->present(sheet, false));
    // A later configuration names the same window: it finds the sheet still presented there.
    auto again = ViewController::adopt(window.get());
    EXPECT_EQ(again, first);
    EXPECT_EQ(again->topMostPresented(), sheet);
    EXPECT_NE(ViewController::adopt(host->view()), first);

    sheet->dismiss(false);
    first.reset();
    again.reset();
    auto fresh = ViewController::adopt(window.get()); // nobody held the old one: a new controller
    EXPECT_EQ(fresh->presentedViewController(), nullptr);
    window.reset();
    EXPECT_FALSE(fresh->isViewLoaded()); // the window went: the controller does not keep it
}

} // namespace
