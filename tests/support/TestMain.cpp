// Test entry shared by every test program: a QApplication on the offscreen platform with a fixed
// 390x844 screen, and Qt's test mode for standard paths so nothing touches the real Caches folder.
#include <QApplication>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ::setenv("QT_QPA_OFFSCREEN_SCREEN_SIZE", "390x844", 0);
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName("MolvanTests");
    QCoreApplication::setApplicationName("molvan-tests");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
