// The web-view tests run real Qt WebEngine, which wants two things settled before the application
// object exists: shared OpenGL contexts, and (for the root user only) Chromium without its sandbox.
// So this program has an entry of its own in place of the shared one.
#include "platform/web/WebView.h"

#include <QApplication>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <cstdlib>

// Qt WebEngine 6.4 frees some of its own objects with a mismatched size; that is inside the engine,
// not in code of ours, so the address sanitizer is told not to stop on it (for this program only).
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
    QCoreApplication::setApplicationName("molvan-webview-tests");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
