#include "platform/web/WebEngineLoader.h"

#include "platform/service/Installed.h"
#include "platform/web/RelocationTables.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

#include <dlfcn.h>
#include <link.h>

#include <vector>

namespace molvan::platform {

namespace {

// The folders the dynamic loader searches for the program's own libraries: its run path, and
// LD_LIBRARY_PATH. Read of the loader rather than left to it, because a dlopen() of a bare name searches
// the run path of the library that calls it, which is Qt (or, under the address sanitizer, the
// sanitizer's runtime), not the program.
QStringList librarySearchFolders()
{
    QStringList folders;
    void* program = ::dlopen(nullptr, RTLD_LAZY | RTLD_NOLOAD);
    if (!program)
        return folders;
    Dl_serinfo size{};
    if (::dlinfo(program, RTLD_DI_SERINFOSIZE, &size) == 0 && size.dls_size >= sizeof(Dl_serinfo)) {
        std::vector<std::byte> buffer(size.dls_size);
        auto* info = reinterpret_cast<Dl_serinfo*>(buffer.data());
        *info = size; // RTLD_DI_SERINFO reads the sizes back
        if (::dlinfo(program, RTLD_DI_SERINFO, info) == 0) {
            for (unsigned int i = 0; i < info->dls_cnt; ++i) {
                const QString folder = QString::fromLocal8Bit(info->dls_serpath[i].dls_name);
                if (!folder.isEmpty() && !folders.contains(folder))
                    folders.append(folder);
            }
        }
    }
    ::dlclose(program);
    return folders;
}

} // namespace

WebEngineLoader::WebEngineLoader(QStringList candidates)
    : m_candidates(std::move(candidates))
{
}

// QLibrary leaves the module loaded when it goes: closing it would take the engine's code from under its
// threads and its pages.
WebEngineLoader::~WebEngineLoader() = default;

QStringList WebEngineLoader::defaultCandidates()
{
    if (qEnvironmentVariableIsSet(kPathVariable))
        return {qEnvironmentVariable(kPathVariable)};
    QStringList files;
    const auto add = [&files](const QString& folder) {
        const QString file = QDir(folder).filePath(QString::fromLatin1(kFileName));
        if (!files.contains(file))
            files.append(file);
    };
    for (const QString& folder : librarySearchFolders())
        add(folder);
    if (QCoreApplication::instance()) {
        const QString programFolder = QCoreApplication::applicationDirPath();
        add(programFolder);
        add(QDir(programFolder).filePath(QStringLiteral("../lib")));
    }
    return files;
}

std::shared_ptr<WebEngineLoader> WebEngineLoader::current()
{
    return Installed<WebEngineLoader>::getOr([] {
        // Made on first use (the program's folder is known once the application exists), then kept.
        static const std::shared_ptr<WebEngineLoader> own = std::make_shared<WebEngineLoader>(defaultCandidates());
        return own;
    });
}

void WebEngineLoader::install(std::shared_ptr<WebEngineLoader> loader)
{
    Installed<WebEngineLoader>::set(std::move(loader));
}

std::expected<WebEngineModule*, QString> WebEngineLoader::module()
{
    if (m_module)
        return m_module;
    if (m_failure)
        return std::unexpected(*m_failure);
    auto opened = open();
    if (opened)
        m_module = *opened;
    else
        m_failure = opened.error();
    return opened;
}

std::expected<WebEngineModule*, QString> WebEngineLoader::open()
{
    QStringList reasons;
    for (const QString& file : m_candidates) {
        if (!QFileInfo::exists(file))
            continue;
        auto library = std::make_unique<QLibrary>(file);
        const std::vector<LoadedObject> before = loadedObjects();
        if (!library->load()) {
            reasons.append(library->errorString());
            continue;
        }
        // The engine's libraries are relocated now: their tables need not stay resident (a tenth of
        // what the engine adds to the process).
        releaseRelocationTables(before);
        const auto version = reinterpret_cast<WebEngineModuleVersionFunction>(library->resolve(kWebEngineModuleVersionSymbol));
        const auto instance = reinterpret_cast<WebEngineModuleInstanceFunction>(library->resolve(kWebEngineModuleInstanceSymbol));
        if (!version || !instance || version() != kWebEngineModuleVersion) {
            // Another build's module: its types may not be ours. It stays loaded (QLibrary does not
            // unload on its own), as unloading a library that has run its initialisers is no safer.
            reasons.append(QStringLiteral("%1 is not a web module of this build of the checkout").arg(file));
            continue;
        }
        WebEngineModule* module = instance();
        if (!module) {
            reasons.append(QStringLiteral("%1 gave no web engine").arg(file));
            continue;
        }
        m_library = std::move(library);
        return module;
    }
    if (reasons.isEmpty())
        reasons.append(QStringLiteral("no %1 at %2")
                           .arg(QString::fromLatin1(kFileName),
                               m_candidates.isEmpty() ? QStringLiteral("any place searched") : m_candidates.join(QStringLiteral(", "))));
    return std::unexpected(QStringLiteral("The web engine module could not be opened: %1").arg(reasons.join(QStringLiteral("; "))));
}

} // namespace molvan::platform
