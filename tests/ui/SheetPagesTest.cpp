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

#include "support/Pump.h"
#include "support/Screenshots.h"
#include "support/SheetEngine.h"
#include "support/VirtualClock.h"

#include <gtest/gtest.h>

#include <QTest>

using namespace molvan;

namespace {

class SheetPagesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        previousEngine = EngineServices::current();
        engine = std::make_shared<test::SheetEngine>();
        EngineServices::install(engine);
        ui::Screen::setSize({390, 844});
        Events::resetForConfiguration();
        Paysheet::dropShared();
        State::shared()->reset();
        hostWidget = std::make_unique<QWidget>();
        hostWidget->setObjectName("HostWindow");
        hostWidget->resize(390, 844);
        hostWidget->show();
        host = ui::ViewController::adopt(hostWidget.get());
        ui::KeyWindow::set(host);
    }
    void TearDown() override
    {
        closeSheet();
        host.reset();
        hostWidget.reset();
        ui::KeyWindow::set(nullptr);
        Paysheet::dropShared();
        Events::resetForConfiguration();
        molvan::Appearance::reset();
        ui::Screen::reset();
        EngineServices::install(previousEngine);
    }

    void openSheet()
    {
        sheet = PaysheetViewController::create();
        State::shared()->setPaysheetViewController(sheet);
        ASSERT_TRUE(host->present(sheet, true));
        settle();
    }
    void closeSheet()
    {
        if (!sheet)
            return;
        host->dismiss(false, {});
        State::shared()->setPaysheetViewController(nullptr);
        sheet.reset();
    }
    // Lets the three phases of a page change play out.
    void settle()
    {
        clock.advance(platform::seconds(1));
        test::pumpEvents();
    }
    void show(const QString& id)
    {
        Paysheet::presentPage(id);
        settle();
    }
    QWidget* find(const QString& name)
    {
        for (QWidget* w : hostWidget->findChildren<QWidget*>(name))
            if (w->isVisible())
                return w;
        return nullptr;
    }
    void tap(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center()); }

    test::VirtualClock clock;
    std::shared_ptr<EngineServices> previousEngine;
    std::shared_ptr<test::SheetEngine> engine;
    std::unique_ptr<QWidget> hostWidget;
    std::shared_ptr<ui::ViewController> host;
    std::shared_ptr<PaysheetViewController> sheet;
};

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

} // namespace
