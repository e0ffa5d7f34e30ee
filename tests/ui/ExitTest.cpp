// A host may quit with the sheet still holding views: the process must end quietly. Each case runs in a
// fresh process that ends the way a host's main does: its window goes, then the application object,
// then the statics.
#include "platform/ui/View.h"
#include "ui/funding/CTAButton.h"
#include "ui/pages/PaysheetPages.h"
#include "ui/paysheet/Paysheet.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>

#include <cstdlib>
#include <memory>

using namespace molvan;

TEST(ExitTest, AViewItsHostsWindowDestroyedIsNotDeletedAgainByItsLastHolder)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            static std::shared_ptr<QWidget> row;
            auto* window = new QWidget;
            row = ui::makeShared<QWidget>();
            ui::addSubview(window, row.get());
            window->show();
            delete window; // a plain host window: Qt deletes its children, ours among them
            qApp->~QApplication();
            row.reset();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(ExitTest, TheSheetsSharedViewsGoWhileTheApplicationObjectStillExists)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            auto* window = new QWidget;
            QPointer<QWidget> button = PaysheetPages::ctaButton().get();
            ui::addSubview(window, button.data());
            window->show();
            ui::removeFromSuperview(button.data());
            delete window;
            qApp->~QApplication();
            std::exit(button.isNull() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}
