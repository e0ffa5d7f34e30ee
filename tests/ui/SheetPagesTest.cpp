// The sheet with its real pages on the offscreen window: what the buyer sees on each page and what a
// tap on the call-to-action does.
#include "events/Events.h"
#include "lifecycle/State.h"
#include "platform/ui/KeyWindow.h"
#include "platform/ui/Screen.h"
#include "platform/ui/View.h"
#include "ui/foundation/Colors.h"
#include "ui/funding/CTAButton.h"
#include "ui/paysheet/Paysheet.h"
#include "ui/paysheet/PaysheetViewController.h"

#include "platform/notifications/AppNotifications.h"
#include "platform/ui/AlertDialog.h"
#include "ui/foundation/ViewUtilities.h"
#include "config/WebRoute.h"

#include "support/AnalyticsRecorder.h"
#include "support/BusSpy.h"
#include "support/Pump.h"
#include "support/Screenshots.h"
#include "support/SheetFixture.h"

#include <gtest/gtest.h>

#include <QTest>

using namespace molvan;

namespace {

using SheetPagesTest = test::SheetFixture;

TEST_F(SheetPagesTest, TheHomePagesButtonSitsAcrossTheFooterAndATapContinuesOnce)
{
    openSheet();
    show("HomePage");
    QWidget* cta = find("CTAButton");
    ASSERT_NE(cta, nullptr);
    const QRect r = cta->geometry();
    EXPECT_EQ(r.height(), 48);
    EXPECT_EQ(r.width(), 390 - 2 * 16);
    EXPECT_EQ(static_cast<CTAButton*>(cta)->title(), "Continue");
    // Fully inside the panel, above the bottom of the screen.
    const QRect onScreen(cta->mapTo(hostWidget.get(), QPoint(0, 0)), r.size());
    EXPECT_GE(onScreen.top(), sheet->checkoutBackground()->geometry().top());
    EXPECT_LE(onScreen.bottom(), 844);
    EXPECT_DOUBLE_EQ(ui::alpha(cta), 1.0);
    // Drawn: the primary colour in the middle of the button, where the title is not.
    const QImage shot = hostWidget->grab().toImage();
    EXPECT_EQ(shot.pixelColor(onScreen.left() + 20, onScreen.center().y()).rgb(),
        color(Paysheet::config().colorSheet, ColorType::primary).rgb());

    tap(cta);
    tap(cta); // a double tap
    EXPECT_EQ(engine->calls, std::vector<std::string>{"finishing"});
}

TEST_F(SheetPagesTest, TheProfileIsReachedAndLeftAgainAndItsButtonAsksToLogOut)
{
    openSheet();
    show("HomePage");
    show("ProfilePage");
    QWidget* cta = find("CTAButton");
    ASSERT_NE(cta, nullptr);
    EXPECT_EQ(static_cast<CTAButton*>(cta)->title(), "Log Out");
    QWidget* back = find("BackAction");
    ASSERT_NE(back, nullptr);
    tap(back);
    settle();
    EXPECT_EQ(Paysheet::shared().currentPage()->id(), "HomePage");
    EXPECT_EQ(static_cast<CTAButton*>(find("CTAButton"))->title(), "Continue");
}

TEST_F(SheetPagesTest, EveryPageInLightAndDark)
{
    for (auto style : {InterfaceStyle::light, InterfaceStyle::dark}) {
        molvan::Appearance::set(style);
        closeSheet();
        Paysheet::dropShared();
        Events::resetForConfiguration();
        openSheet();
        for (const auto& p : Paysheet::shared().pages()) {
            show(p->id());
            QString name = p->id();
            name.replace('<', '-').remove('>');
            test::saveScreenshot(hostWidget.get(),
                "page-" + name + (style == InterfaceStyle::light ? "-light" : "-dark"));
        }
    }
}

TEST_F(SheetPagesTest, ATapOutsideThePanelAsksToCancelAndOnlyOKCancels)
{
    test::AnalyticsRecorder analytics;
    openSheet();
    show("HomePage");
    QWidget* root = sheet->view();
    tap(sheet->checkoutBackground()); // on the panel: nothing
    EXPECT_TRUE(dialogs().empty());

    tap(root, QPoint(195, 100));
    tap(root, QPoint(195, 120)); // a second tap while the question comes up
    auto shown = dialogs();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->title(), "Cancel and return to the store?");
    EXPECT_EQ(shown[0]->actionTitles(), (std::vector<QString>{"OK", "Cancel"}));

    State::shared()->setDidCancel(true);
    answer("Cancel");
    EXPECT_FALSE(State::shared()->didCancel());
    EXPECT_TRUE(engine->calls.empty());
    ASSERT_EQ(analytics.named("clicked_outside_paysheet_dialog").size(), 1u);
    EXPECT_EQ(analytics.named("clicked_outside_paysheet_dialog")[0].outcome, "cancelled");

    tap(root, QPoint(195, 100));
    answer("OK");
    EXPECT_EQ(engine->calls, std::vector<std::string>{"invalidatePaysheetSession"});
    EXPECT_EQ(analytics.named("clicked_outside_paysheet_dialog").back().outcome, "approved");
}

TEST_F(SheetPagesTest, WithoutAKeyWindowTheQuestionComesUpOverTheSheetsWindow)
{
    ui::KeyWindow::set(nullptr); // a host that names none
    openSheet();
    show("HomePage");
    tap(sheet->view(), QPoint(195, 100));
    auto shown = dialogs(); // the dialogs on the host's window
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->parentWidget(), hostWidget.get());
    EXPECT_TRUE(shown[0]->isWindow());
    answer("Cancel");
}

TEST_F(SheetPagesTest, LogOutIsConfirmedFirst)
{
    openSheet();
    show("HomePage");
    show("ProfilePage");
    tap(find("CTAButton"));
    answer("Cancel");
    EXPECT_TRUE(engine->calls.empty());
    // The button acts again once the question is answered.
    tap(find("CTAButton"));
    auto shown = dialogs();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->title(), "Log out and return to the store?");
    answer("OK");
    EXPECT_EQ(engine->calls, std::vector<std::string>{"logout"});
}

// The profile page left for the loading page, and that for the home page a few milliseconds later (as a
// log-out does); then the main thread is held up past both changes' first phase, so their late frames
// run in one go, the later change's first. The bars still end with the home page's views, and the
// page-change notices come in the order the pages were presented.
TEST_F(SheetPagesTest, PagesPresentedInQuickSuccessionEndWithTheLastPagesBarsAfterAHoldUp)
{
    openSheet();
    show("HomePage");
    show("ProfilePage");
    test::BusSpy changes({EventType::uiPageWillChange});
    Paysheet::presentPage("LoadingPage<Start>");
    clock.advance(platform::seconds(0.005));
    Paysheet::presentPage("HomePage");
    // Both changes under way, the later one's next frame due before the earlier one's.
    clock.advance(platform::seconds(0.014));
    EXPECT_TRUE(sheet->isChangingPage());
    clock.stall(platform::seconds(0.6));
    settle();
    EXPECT_FALSE(sheet->isChangingPage());

    const auto home = Paysheet::shared().currentPage();
    ASSERT_EQ(home->id(), "HomePage");
    QWidget* header = find("PaysheetHeaderView");
    QWidget* footer = find("PaysheetFooterView");
    ASSERT_NE(header, nullptr);
    ASSERT_NE(footer, nullptr);
    for (const auto& [bar, views] : {std::pair{header, home->headerViews()}, std::pair{footer, home->footerViews()}}) {
        ASSERT_FALSE(views.empty());
        for (const auto& v : views) {
            EXPECT_EQ(v->contentView()->parentWidget(), bar) << v->contentView()->objectName().toStdString();
            EXPECT_DOUBLE_EQ(ui::alpha(v->contentView()), 1.0) << v->contentView()->objectName().toStdString();
        }
    }
    EXPECT_NE(find("ProfileImageBubble"), nullptr);
    ASSERT_NE(find("CTAButton"), nullptr);
    EXPECT_EQ(static_cast<CTAButton*>(find("CTAButton"))->title(), "Continue");
    std::vector<QString> presented;
    for (const auto& change : changes.all<EventTypeData::uiPageWillChange>())
        presented.push_back(change.newPage->id());
    EXPECT_EQ(presented, (std::vector<QString>{"LoadingPage<Start>", "HomePage"}));
}

TEST_F(SheetPagesTest, AFailedApprovalStoredBeforeTheSheetOffersTheErrorDialog)
{
    Events::fire(EventTypeData::errorApprovingPayment{});
    openSheet();
    auto shown = dialogs();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->title(), "Something went wrong");
    EXPECT_EQ(shown[0]->actionTitles(), std::vector<QString>{"OK"});
    answer("OK");
    EXPECT_EQ(engine->calls, std::vector<std::string>{"error"});
}

TEST_F(SheetPagesTest, TheAppGoingToTheBackgroundIsRecordedOnly)
{
    test::AnalyticsRecorder analytics;
    openSheet();
    show("HomePage");
    const std::size_t before = analytics.named("app_backgrounded").size();
    platform::AppNotifications::post(resignNotification);
    // One record for the notice (the platform may report the app's own state changes besides).
    ASSERT_EQ(analytics.named("app_backgrounded").size(), before + 1);
    EXPECT_EQ(analytics.named("app_backgrounded")[0].outcome, "backgrounded");
    EXPECT_TRUE(engine->calls.empty());
    EXPECT_EQ(Paysheet::shared().currentPage()->id(), "HomePage");
}

TEST_F(SheetPagesTest, TheAddCardQuestionCancelledOpensNothingAndTheButtonWorksAgain)
{
    test::AnalyticsRecorder analytics;
    openSheet();
    show("HomePage");
    Events::fire(EventTypeData::openWeb{std::make_shared<const WebRoute>(WebRoute::addCard())});
    auto shown = dialogs();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->title(), "Continue on the web?");
    EXPECT_EQ(shown[0]->actionTitles(), (std::vector<QString>{"Cancel", "OK"}));
    answer("Cancel");
    EXPECT_EQ(sheet->webChild(), nullptr);
    ASSERT_EQ(analytics.named("add_new_card_dialog").size(), 1u);
    EXPECT_EQ(analytics.named("add_new_card_dialog")[0].outcome, "cancelled");
    EXPECT_EQ(analytics.named("add_new_card_dialog")[0].state, "review");

    // A custom route only informs: one OK.
    Events::fire(EventTypeData::openWeb{std::make_shared<const WebRoute>(WebRoute::custom(QUrl("file:///etc/passwd")))});
    shown = dialogs();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->actionTitles(), std::vector<QString>{"OK"});
}

TEST_F(SheetPagesTest, AWebPageSlidesUpOverTheSheetAndDownAgain)
{
    openSheet();
    show("HomePage");
    auto* page = new QWidget;
    page->setObjectName("SomeWebPage");
    bool embedded = false;
    sheet->embed(page, true, [&] { embedded = true; });
    EXPECT_EQ(sheet->webChild(), page);
    EXPECT_EQ(page->parentWidget(), sheet->view());
    EXPECT_DOUBLE_EQ(ui::translation(page).y(), 844); // starts below the screen
    EXPECT_FALSE(embedded);
    clock.advance(platform::seconds(0.8));
    test::pumpEvents();
    EXPECT_TRUE(embedded);
    EXPECT_DOUBLE_EQ(ui::translation(page).y(), 0);
    EXPECT_EQ(page->geometry(), sheet->view()->rect());
    // The sheet changing pages under it (the profile bubble's part above the header moves along) shows
    // nothing of the sheet through the web page: it stays the top-most of the sheet's views.
    show("ProfilePage");
    show("HomePage");
    const QObjectList& stack = sheet->view()->children();
    for (qsizetype i = stack.indexOf(page) + 1; i < stack.size(); ++i) {
        auto* over = qobject_cast<QWidget*>(stack[i]);
        EXPECT_FALSE(over && over->isVisible() && !over->isWindow()) << over->objectName().toStdString();
    }

    QPointer<QWidget> guarded(page);
    bool gone = false;
    sheet->unembed(true, [&] { gone = true; });
    clock.advance(platform::seconds(0.4));
    EXPECT_FALSE(gone);
    clock.advance(platform::seconds(0.4));
    test::pumpEvents();
    EXPECT_TRUE(gone);
    EXPECT_EQ(sheet->webChild(), nullptr);
    EXPECT_TRUE(guarded.isNull() || guarded->parentWidget() == nullptr);
    // Nothing left to remove: only the block runs.
    bool again = false;
    sheet->unembed(true, [&] { again = true; });
    EXPECT_TRUE(again);
}

} // namespace
