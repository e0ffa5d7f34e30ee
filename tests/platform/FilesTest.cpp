#include "platform/files/Files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace molvan::platform {
namespace {

TEST(FilesTest, CachesDirectoryAppendsComponents)
{
    const auto base = Files::cachesDirectory();
    ASSERT_TRUE(base.has_value());
    const auto folder = Files::cachesDirectory({ "com.molvan.ixo", "analytics" });
    ASSERT_TRUE(folder.has_value());
    EXPECT_EQ(*folder, *base + "/com.molvan.ixo/analytics");
}

TEST(FilesTest, FoldersAndFilesAreOwnerOnly)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString folder = root.path() + "/a/b";
    ASSERT_TRUE(Files::makeOwnerOnlyFolder(folder).has_value());
    EXPECT_TRUE(Files::isOwnerOnly(root.path() + "/a"));
    EXPECT_TRUE(Files::isOwnerOnly(folder));
    // Already there: still succeeds.
    EXPECT_TRUE(Files::makeOwnerOnlyFolder(folder).has_value());

    const QString file = folder + "/x.json";
    ASSERT_TRUE(Files::writeOwnerOnly(file, "{\"a\":1}").has_value());
    EXPECT_TRUE(Files::isOwnerOnly(file));
    auto bytes = Files::read(file);
    ASSERT_TRUE(bytes.has_value());
    EXPECT_EQ(*bytes, QByteArray("{\"a\":1}"));
    // Overwriting keeps the restriction.
    ASSERT_TRUE(Files::writeOwnerOnly(file, "2").has_value());
    EXPECT_TRUE(Files::isOwnerOnly(file));
    EXPECT_EQ(Files::listFiles(folder, "*.json"), QStringList { file });
}

// Both ways of writing make, replace and restrict the file in one step and leave no temporary beside it.
TEST(FilesTest, WritesAreWholeAndOwnerOnlyWhetherOrNotTheyWaitForTheDisk)
{
    for (const auto durability : { Files::Durability::onDisk, Files::Durability::inSystem }) {
        SCOPED_TRACE(durability == Files::Durability::onDisk ? "on disk" : "in the system");
        QTemporaryDir root;
        const QString folder = root.path() + "/cache";
        ASSERT_TRUE(Files::makeOwnerOnlyFolder(folder).has_value());
        const QString file = folder + "/batch.json";
        ASSERT_TRUE(Files::writeOwnerOnly(file, "{\"first\":1}", durability).has_value());
        ASSERT_TRUE(Files::writeOwnerOnly(file, "{\"second\":2}", durability).has_value());
        EXPECT_EQ(Files::read(file).value_or(QByteArray()), QByteArray("{\"second\":2}"));
        EXPECT_TRUE(Files::isOwnerOnly(file));
        EXPECT_EQ(Files::listFiles(folder), QStringList { file });
        // A folder that is not there is an error, not a file somewhere else.
        EXPECT_FALSE(Files::writeOwnerOnly(folder + "/missing/x.json", "x", durability).has_value());
    }
}

TEST(FilesTest, ReadRefusesOversizeFiles)
{
    QTemporaryDir root;
    const QString file = root.path() + "/big";
    ASSERT_TRUE(Files::writeOwnerOnly(file, QByteArray(100, 'x')).has_value());
    EXPECT_FALSE(Files::read(file, 99).has_value());
    EXPECT_TRUE(Files::read(file, 100).has_value());
    EXPECT_FALSE(Files::read(root.path() + "/missing").has_value());
}

TEST(FilesTest, RemovalOnlyInsideTheFolder)
{
    QTemporaryDir root;
    const QString folder = root.path() + "/cache";
    const QString outside = root.path() + "/keep.txt";
    ASSERT_TRUE(Files::makeOwnerOnlyFolder(folder).has_value());
    ASSERT_TRUE(Files::writeOwnerOnly(outside, "keep").has_value());
    ASSERT_TRUE(Files::writeOwnerOnly(folder + "/gone.json", "x").has_value());
    ASSERT_TRUE(QFile::link(outside, folder + "/link-out"));

    struct Case {
        QString path;
        bool inside;
    };
    const Case cases[] = {
        { folder + "/gone.json", true },
        { folder + "/../keep.txt", false },
        { folder, false },
        { folder + "/", false },
        { outside, false },
        { folder + "/link-out", false }, // resolves outside
        { folder + "/missing.json", true },
        { root.path() + "/cache-sibling/x", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(Files::isInside(folder, c.path), c.inside) << c.path.toStdString();

    EXPECT_FALSE(Files::removeInside(folder, folder + "/../keep.txt").has_value());
    EXPECT_FALSE(Files::removeInside(folder, folder + "/link-out").has_value());
    EXPECT_TRUE(QFile::exists(outside));
    EXPECT_TRUE(Files::removeInside(folder, folder + "/gone.json").has_value());
    EXPECT_FALSE(QFile::exists(folder + "/gone.json"));
    EXPECT_TRUE(Files::removeInside(folder, folder + "/missing.json").has_value());
}

} // namespace
} // namespace molvan::platform
