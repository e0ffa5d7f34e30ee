// Test entry shared by every test program: a QApplication on the offscreen platform with a fixed
// 390x844 screen, and Qt's test mode for standard paths so nothing touches the real Caches folder.
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ::setenv("QT_QPA_OFFSCREEN_SCREEN_SIZE", "390x844", 0);
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    // Each test program (and each run of it) gets a Caches folder of its own, so analytics batches one
    // program leaves behind are never uploaded to another program's server.
    QCoreApplication::setOrganizationName("MolvanTests");
    QCoreApplication::setApplicationName(QStringLiteral("%1-%2")
                                             .arg(QFileInfo(QString::fromLocal8Bit(argv[0])).fileName())
                                             .arg(QCoreApplication::applicationPid()));
    const QString caches = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    QDir(caches).removeRecursively();
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    QDir(caches).removeRecursively();
    return result;
}
