// Whole checkouts may fall back to the web page embedded in the sheet, which is real Qt WebEngine: it
// wants shared OpenGL contexts (and, for the root user, Chromium without its sandbox) settled before
// the application object exists. So this program has an entry of its own in place of the shared one.
#include "platform/web/WebView.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <cstdlib>

// Qt WebEngine 6.4 frees some of its own objects with a mismatched size; that is inside the engine.
extern "C" const char* __asan_default_options()
{
    return "new_delete_type_mismatch=0";
}

int main(int argc, char** argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ::setenv("QT_QPA_OFFSCREEN_SCREEN_SIZE", "390x844", 0);
    ::setenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu", 0);
    molvan::platform::WebView::prepareEngine();
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName("MolvanTests");
    QCoreApplication::setApplicationName(QStringLiteral("molvan-e2e-%1").arg(QCoreApplication::applicationPid()));
    const QString caches = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    QDir(caches).removeRecursively();
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    QDir(caches).removeRecursively();
    return result;
}
