// Where the web engine module is looked for, what is said when it is not there, and that a web view
// without it stays empty.
#include "platform/web/WebEngineLoader.h"
#include "platform/web/WebView.h"
#include "support/Pump.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

using namespace molvan;
using platform::WebEngineLoader;

namespace {

// The module this build made, as the process's own loader finds it.
QString builtModule()
{
    for (const QString& file : WebEngineLoader::defaultCandidates())
        if (QFileInfo::exists(file))
            return file;
    return {};
}

class WebEngineLoaderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        missing = folder.filePath(QStringLiteral("elsewhere/libmolvan_webengine.so"));
        notALibrary = folder.filePath(QStringLiteral("libmolvan_webengine.so"));
        QFile text(notALibrary);
        ASSERT_TRUE(text.open(QIODevice::WriteOnly));
        text.write("not a library\n");
        text.close();
        // A real library, already in this process, that is not the module.
        anotherLibrary = QDir(QLibraryInfo::path(QLibraryInfo::LibrariesPath)).filePath(QStringLiteral("libQt6Test.so.6"));
    }
    void TearDown() override { WebEngineLoader::install(nullptr); }

    QTemporaryDir folder;
    QString missing;
    QString notALibrary;
    QString anotherLibrary;
};

#ifdef MOLVAN_HAVE_WEBENGINE
TEST_F(WebEngineLoaderTest, TheProgramsOwnLoaderFindsTheModuleThisBuildMadeOnItsRunPath)
{
    const QString module = builtModule();
    ASSERT_FALSE(module.isEmpty()) << WebEngineLoader::defaultCandidates().join(", ").toStdString();
    // The build puts the module beside the library; programs linked against it search that folder.
    EXPECT_EQ(QFileInfo(module).fileName(), WebEngineLoader::kFileName);
    WebEngineLoader loader({missing, notALibrary, anotherLibrary, module});
    auto opened = loader.module();
    ASSERT_TRUE(opened) << opened.error().toStdString();
    EXPECT_EQ(loader.openedModule(), *opened);
    // Opened once: the same module on every call.
    EXPECT_EQ(*loader.module(), *opened);
}
#endif

TEST_F(WebEngineLoaderTest, EachFileThatIsNotTheModuleIsSaidAndAFailureIsKept)
{
    struct Case {
        const char* name;
        QStringList files;
        std::vector<QString> said;
    };
    const Case cases[] = {
        {"nothing there", {missing}, {QStringLiteral("no libmolvan_webengine.so at ") + missing}},
        {"not a library", {notALibrary}, {notALibrary}},
        {"another library", {anotherLibrary}, {anotherLibrary + QStringLiteral(" is not a web module of this build")}},
        {"all three", {missing, notALibrary, anotherLibrary}, {notALibrary, anotherLibrary}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WebEngineLoader loader(c.files);
        const auto opened = loader.module();
        ASSERT_FALSE(opened);
        EXPECT_TRUE(opened.error().startsWith(QStringLiteral("The web engine module could not be opened: ")))
            << opened.error().toStdString();
        for (const QString& part : c.said)
            EXPECT_TRUE(opened.error().contains(part)) << opened.error().toStdString();
        EXPECT_EQ(loader.openedModule(), nullptr);
        EXPECT_EQ(loader.module().error(), opened.error());
    }
}

TEST_F(WebEngineLoaderTest, TheVariableNamesTheOnlyFileTried)
{
    ::setenv(WebEngineLoader::kPathVariable, qPrintable(missing), 1);
    const QStringList candidates = WebEngineLoader::defaultCandidates();
    ::unsetenv(WebEngineLoader::kPathVariable);
    EXPECT_EQ(candidates, QStringList{missing});
    // Without it: the program's folders, its own among them.
    EXPECT_TRUE(WebEngineLoader::defaultCandidates().contains(
        QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromLatin1(WebEngineLoader::kFileName))));
}

TEST_F(WebEngineLoaderTest, AWebViewWithoutTheModuleStaysEmptyAndSaysWhy)
{
    WebEngineLoader::install(std::make_shared<WebEngineLoader>(QStringList{missing}));
    const auto why = platform::WebView::whyUnavailable();
    ASSERT_TRUE(why);
    EXPECT_NE(why->find(missing.toStdString()), std::string::npos) << *why;
    EXPECT_FALSE(platform::WebView::isAvailable());

    platform::WebView view;
    QSignalSpy finished(&view, &platform::WebView::loadFinished);
    view.load(QUrl(QStringLiteral("https://www.molvan.com/legal")));
    ASSERT_EQ(finished.count(), 1);
    EXPECT_FALSE(finished.front().front().toBool());
    EXPECT_FALSE(view.hasPage());
    EXPECT_EQ(view.url(), QUrl());
    EXPECT_FALSE(view.canGoBack());
    bool answered = false;
    view.runJavaScript(QStringLiteral("1"), [&](const QVariant&) { answered = true; });
    test::pumpEvents();
    EXPECT_FALSE(answered);
}

} // namespace
