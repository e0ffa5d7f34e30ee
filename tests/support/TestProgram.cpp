#include "support/TestProgram.h"

#include "platform/web/WebView.h"
#include "ui/pages/PaysheetPages.h"
#include "support/VirtualDisplay.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace molvan::test {

int runTestProgram(int argc, char** argv, TestProgramOptions options)
{
    // MOLVAN_XVFB=<width>x<height>[@<dpi>]: the program runs on a desktop's X11 display of its own in
    // place of the offscreen platform, the server up before the application and down after it.
    std::unique_ptr<VirtualDisplay> display;
    if (const char* asked = std::getenv("MOLVAN_XVFB"); asked && *asked) {
        const auto screen = VirtualDisplay::parse(asked);
        if (!screen) {
            std::fprintf(stderr, "MOLVAN_XVFB=%s is not <width>x<height>[@<dpi>]\n", asked);
            return 2;
        }
        auto started = VirtualDisplay::start(*screen);
        if (!started) {
            std::fprintf(stderr, "no X11 display for the tests: %s\n", started.error().c_str());
            return 2;
        }
        display = std::move(*started);
        ::setenv("DISPLAY", display->name().c_str(), 1);
        ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    }
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    if (options.webEngine) {
        ::setenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu", 0);
        platform::WebView::prepareEngine();
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    }
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName("MolvanTests");
    QCoreApplication::setApplicationName(QStringLiteral("%1-%2")
                                             .arg(QFileInfo(QString::fromLocal8Bit(argv[0])).fileName())
                                             .arg(QCoreApplication::applicationPid()));
    const QString caches = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    QDir(caches).removeRecursively();
    // As the engine does when it is first used: a test that makes the sheet's registry without the
    // engine finds the default pages in it.
    PaysheetPages::install();
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    QDir(caches).removeRecursively();
    return result;
}

} // namespace molvan::test
