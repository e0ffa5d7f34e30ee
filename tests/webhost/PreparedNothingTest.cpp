// A host that prepared nothing for Qt WebEngine: no shared OpenGL contexts asked for before its
// application object, no engine flags. It links no engine either; the checkout opens its web engine
// module when the first page loads, and the module starts the engine as a program that links it would.
// This program keeps the shared test entry for that reason, unlike the other web programs.
#include "platform/web/WebView.h"
#include "support/Pump.h"
#include "support/WebPage.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QWidget>

#include <gtest/gtest.h>

// Qt WebEngine 6.4 frees some of its own objects with a mismatched size (see TestProgram.h).
extern "C" const char* __asan_default_options() { return "new_delete_type_mismatch=0"; }

namespace {

using namespace molvan;
using namespace std::chrono_literals;

#ifdef MOLVAN_HAVE_WEBENGINE
TEST(AHostThatPreparedNothing, GetsItsWebPage)
{
    ASSERT_FALSE(QCoreApplication::testAttribute(Qt::AA_ShareOpenGLContexts));
    QWidget window;
    window.resize(390, 844);
    auto* view = new platform::WebView(&window);
    view->resize(390, 600);
    window.show();
    QSignalSpy loaded(view, &platform::WebView::loadFinished);
    view->load(QUrl(QStringLiteral("data:text/html,<p id='here'>here</p>")));
    ASSERT_TRUE(test::pumpUntil([&] { return loaded.count() > 0; }, 60s));
    EXPECT_TRUE(loaded.front().front().toBool());
    const auto text = test::evaluateInPage(view, QStringLiteral("document.getElementById('here').textContent"));
    ASSERT_TRUE(text);
    EXPECT_EQ(text->toString().toStdString(), "here");
    EXPECT_EQ(platform::WebView::livePages(), 1);
    delete view;
    EXPECT_EQ(platform::WebView::livePages(), 0);
}
#endif

} // namespace
