#pragma once

#include "molvan/Error.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace molvan::platform {

// The few file operations the checkout needs, all under the user's Caches directory. Everything the
// checkout writes may hold buyer or order data, so folders and files are made owner-only, writes are atomic,
// and removal refuses any path that does not resolve to a place inside the folder it was given.
//
//   auto folder = Files::cachesDirectory({"com.molvan.ixo", "analytics"});   // absent when no Caches dir
//   if (folder && Files::makeOwnerOnlyFolder(*folder))
//       Files::writeOwnerOnly(*folder + "/batch.json", bytes);
//   Files::removeInside(*folder, *folder + "/batch.json");
class Files {
public:
    // The user's Caches directory (QStandardPaths::CacheLocation), with `components` appended; absent when
    // the system gives none. In tests Qt's standard-paths test mode points it at a throw-away place.
    [[nodiscard]] static std::optional<QString> cachesDirectory(const QStringList& components = {});

    // Creates the folder and any missing parents; every folder this call creates, and the folder itself, is
    // made readable, writable and searchable by the owner only.
    [[nodiscard]] static Result<void> makeOwnerOnlyFolder(const QString& folder);

    // How long a write waits for the disk.
    enum class Durability {
        // Until the bytes are on the disk: the file survives a power cut once the call returns.
        onDisk,
        // Until the system has the bytes: other readers see the whole file at once, but after a power cut
        // the file may be missing or empty. Far cheaper on a busy disk, where waiting for it can take tens of
        // milliseconds; for files whose loss the checkout survives and whose damage its readers catch.
        inSystem,
    };

    // Writes the whole file atomically (write to a temporary beside it, then rename), owner read/write
    // only; a reader sees the old file or the new one, never a part.
    [[nodiscard]] static Result<void> writeOwnerOnly(const QString& path, const QByteArray& bytes,
        Durability durability = Durability::onDisk);

    // Reads a whole file, refusing files larger than `limit` bytes.
    [[nodiscard]] static Result<QByteArray> read(const QString& path, qint64 limit = 8 * 1024 * 1024);

    // True when `path` resolves (symbolic links followed, "." and ".." collapsed) to a place strictly inside
    // `folder`.
    [[nodiscard]] static bool isInside(const QString& folder, const QString& path);

    // Removes one file, only when it lies inside `folder`; a missing file counts as removed.
    [[nodiscard]] static Result<void> removeInside(const QString& folder, const QString& path);

    // The plain files directly inside `folder` whose names match `nameFilter` (e.g. "*.json"), sorted by
    // name; empty when the folder does not exist.
    [[nodiscard]] static QStringList listFiles(const QString& folder, const QString& nameFilter = QStringLiteral("*"));

    // Owner-only permission bits, as set by the functions above (exposed for checks).
    [[nodiscard]] static bool isOwnerOnly(const QString& path);
};

} // namespace molvan::platform
