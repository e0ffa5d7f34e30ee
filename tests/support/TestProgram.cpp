#include "support/TestProgram.h"

#include "platform/web/WebView.h"
#include "ui/pages/PaysheetPages.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <cstdlib>

namespace molvan::test {

int runTestProgram(int argc, char** argv, TestProgramOptions options)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ::setenv("QT_QPA_OFFSCREEN_SCREEN_SIZE", "390x844", 0);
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
