// The relocation tables the web engine loader gives back: a library loaded after the snapshot gives its
// table back and works on, with its relocated data as the loader left it; what was loaded before stays;
// and the process's real libraries all work on without theirs.
#include "platform/web/RelocationTables.h"

#include <QObject>
#include <QString>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include <dlfcn.h>
#include <unistd.h>

namespace molvan::platform {
namespace {

// How many pages of [begin, end) are mapped in this process now (/proc/self/pagemap: bit 63).
std::size_t presentPages(const PageSpan& span)
{
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    std::FILE* pagemap = std::fopen("/proc/self/pagemap", "rb");
    if (!pagemap)
        return 0;
    std::size_t present = 0;
    for (std::uintptr_t at = span.begin; at < span.end; at += page) {
        std::uint64_t entry = 0;
        if (std::fseek(pagemap, static_cast<long>(at / page * sizeof entry), SEEK_SET) == 0
            && std::fread(&entry, sizeof entry, 1, pagemap) == 1 && (entry >> 63) & 1)
            ++present;
    }
    std::fclose(pagemap);
    return present;
}

// Reads a byte of every page of the span, so that the pages are mapped again.
void touch(const PageSpan& span)
{
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    for (std::uintptr_t at = span.begin; at < span.end; at += page)
        (void)*reinterpret_cast<const volatile char*>(at);
}

LoadedObject objectNamed(const std::string& file)
{
    for (const LoadedObject& object : loadedObjects())
        if (object.file == file)
            return object;
    return {};
}

TEST(RelocationTables, ALibraryLoadedLaterGivesBackItsTableAndWorksOn)
{
    const std::string file = MOLVAN_RELOCATED_FIXTURE;
    ASSERT_TRUE(objectNamed(file).file.empty()) << "loaded before the test";
    const std::vector<LoadedObject> before = loadedObjects();
    void* library = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << ::dlerror();
    const LoadedObject loaded = objectNamed(file);
    const PageSpan table = relocationTablePages(loaded);
    const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    // 4096 relocations of 24 bytes: 96 KB, of which 23 whole pages at least.
    ASSERT_GE(table.size(), 23 * page);
    touch(table);
    ASSERT_EQ(presentPages(table), table.size() / page);

    EXPECT_EQ(releaseRelocationTables(before), table.size());
    EXPECT_EQ(presentPages(table), 0u);

    // The relocated pointers are the loader's still, and symbols are still found.
    const auto count = reinterpret_cast<int (*)()>(::dlsym(library, "relocated_count"));
    const auto string = reinterpret_cast<const char* (*)(int)>(::dlsym(library, "relocated_string"));
    ASSERT_NE(count, nullptr);
    ASSERT_NE(string, nullptr);
    ASSERT_EQ(count(), 4096);
    for (int i = 0; i < count(); ++i)
        ASSERT_EQ(std::string(string(i)), "s" + std::to_string(i));

    // Read again, the pages are the file's, as before.
    touch(table);
    EXPECT_EQ(presentPages(table), table.size() / page);

    // Loaded before this snapshot, it keeps them; so does every other object.
    EXPECT_EQ(releaseRelocationTables(loadedObjects()), 0u);
    EXPECT_EQ(presentPages(table), table.size() / page);
    ::dlclose(library);
}

TEST(RelocationTables, TheProcessWorksOnWithoutTheTablesOfAllItsLibraries)
{
    // Qt, the C++ and C runtimes, this program: bound at load or lazily, with relro or without.
    EXPECT_GT(releaseRelocationTables({}), 0u);
    QObject sender;
    QString heard;
    QObject::connect(&sender, &QObject::objectNameChanged, [&](const QString& name) { heard = name; });
    sender.setObjectName(QStringLiteral("named %1").arg(42));
    EXPECT_EQ(heard, QStringLiteral("named 42"));
    void* maths = ::dlopen("libm.so.6", RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(maths, nullptr);
    EXPECT_NE(::dlsym(maths, "cos"), nullptr);
    ::dlclose(maths);
}

} // namespace
} // namespace molvan::platform
