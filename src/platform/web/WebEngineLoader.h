#pragma once

#include "platform/web/WebEngineModule.h"

#include <QString>
#include <QStringList>

#include <expected>
#include <memory>
#include <optional>

class QLibrary;

namespace molvan::platform {

// Finds and opens the web engine module the first time a web page is needed, and keeps it open for the
// rest of the process. It looks, in this order:
//  - at the file MOLVAN_WEB_MODULE names, when that is set (and nowhere else);
//  - in every folder the program's libraries are searched in (its run path and LD_LIBRARY_PATH): the
//    installed package puts the folder the library and the module were installed in on the run path of
//    every program linked against it, and the build tree its own module folder;
//  - next to the program, and in the lib folder beside the program's folder.
// When none opens, every web page says why, and the web roads end the checkout with that reason. Once
// the module is loaded, the relocation tables of the libraries it brought in are given back
// (RelocationTables.h): about ten megabytes of the host's resident memory for Qt WebEngine.
//
//   auto module = WebEngineLoader::current()->module();
//   if (!module) log(module.error());
class WebEngineLoader final {
public:
    static constexpr const char* kFileName = "libmolvan_webengine.so";
    static constexpr const char* kPathVariable = "MOLVAN_WEB_MODULE";

    // Tries the files given, in order (tests name a file that is not there).
    explicit WebEngineLoader(QStringList candidates);
    ~WebEngineLoader();
    WebEngineLoader(const WebEngineLoader&) = delete;
    WebEngineLoader& operator=(const WebEngineLoader&) = delete;

    // The files the process's own loader tries, as described above.
    [[nodiscard]] static QStringList defaultCandidates();

    // The loader in use: the process's own, or the one a test installed.
    [[nodiscard]] static std::shared_ptr<WebEngineLoader> current();
    static void install(std::shared_ptr<WebEngineLoader> loader);

    // The module, opened on the first call; otherwise why it could not be (the files tried and the
    // system's reasons). A failure is kept: the files are not searched again.
    [[nodiscard]] std::expected<WebEngineModule*, QString> module();
    // The module if it is open already; never opens it.
    [[nodiscard]] WebEngineModule* openedModule() const { return m_module; }

private:
    std::expected<WebEngineModule*, QString> open();

    QStringList m_candidates;
    std::optional<QString> m_failure;
    WebEngineModule* m_module = nullptr;
    // Never unloaded (see WebEngineModule.h).
    std::unique_ptr<QLibrary> m_library;
};

} // namespace molvan::platform
