#include "platform/files/Files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace molvan::platform {

namespace {

constexpr QFileDevice::Permissions ownerFolder
    = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
constexpr QFileDevice::Permissions ownerFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

ErrorPtr fileError(const QString& what, const QString& path, const QString& reason = {})
{
    auto text = what + QStringLiteral(" ") + QFileInfo(path).fileName();
    if (!reason.isEmpty())
        text += QStringLiteral(": ") + reason;
    return makeError(text.toStdString(), "FileError");
}

// Resolves as far as the file system allows: the deepest existing ancestor is canonicalised, the rest is
// appended after collapsing "." and "..".
QString resolved(const QString& path)
{
    QString clean = QDir::cleanPath(QDir(path).absolutePath());
    QFileInfo info(clean);
    if (info.exists() || info.isSymLink()) {
        auto canonical = info.canonicalFilePath();
        return canonical.isEmpty() ? clean : canonical;
    }
    QString parent = QFileInfo(clean).path();
    if (parent == clean)
        return clean;
    return resolved(parent) + QLatin1Char('/') + info.fileName();
}

} // namespace

std::optional<QString> Files::cachesDirectory(const QStringList& components)
{
    QString base = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    if (base.isEmpty())
        return std::nullopt;
    for (const auto& c : components)
        base += QLatin1Char('/') + c;
    return QDir::cleanPath(base);
}

Result<void> Files::makeOwnerOnlyFolder(const QString& folder)
{
    const QString target = QDir::cleanPath(QDir(folder).absolutePath());
    // Find which levels are missing, so only the folders we create (and the target) change permissions.
    QStringList missing;
    for (QString p = target; !QFileInfo::exists(p); p = QFileInfo(p).path()) {
        missing.prepend(p);
        if (QFileInfo(p).path() == p)
            break;
    }
    if (!QDir().mkpath(target))
        return std::unexpected(fileError(QStringLiteral("Cannot create folder"), target));
    if (!QFileInfo(target).isDir())
        return std::unexpected(fileError(QStringLiteral("Not a folder"), target));
    missing.append(target);
    for (const auto& p : missing)
        if (!QFile::setPermissions(p, ownerFolder))
            return std::unexpected(fileError(QStringLiteral("Cannot restrict folder"), p));
    return {};
}

namespace {

// The temporary is made owner-only (QTemporaryFile's own mode) before any byte is written, and renamed
// over `path` without waiting for the disk.
Result<void> writeInSystem(const QString& path, const QByteArray& bytes)
{
    QTemporaryFile file(path + QStringLiteral(".tmp-XXXXXX"));
    if (!file.open())
        return std::unexpected(fileError(QStringLiteral("Cannot write"), path, file.errorString()));
    if (!file.setPermissions(ownerFile))
        return std::unexpected(fileError(QStringLiteral("Cannot restrict"), path));
    if (file.write(bytes) != bytes.size() || !file.flush())
        return std::unexpected(fileError(QStringLiteral("Cannot write"), path, file.errorString()));
    file.close();
    // rename(2) replaces an existing file in one step; QFile::rename would refuse it.
    if (std::rename(QFile::encodeName(file.fileName()).constData(), QFile::encodeName(path).constData()) != 0)
        return std::unexpected(fileError(QStringLiteral("Cannot write"), path, QString::fromLocal8Bit(std::strerror(errno))));
    file.setAutoRemove(false);
    return {};
}

} // namespace

Result<void> Files::writeOwnerOnly(const QString& path, const QByteArray& bytes, Durability durability)
{
    if (durability == Durability::inSystem)
        return writeInSystem(path, bytes);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return std::unexpected(fileError(QStringLiteral("Cannot write"), path, file.errorString()));
    // The temporary file takes the permissions before any byte is written.
    if (!file.setPermissions(ownerFile)) {
        file.cancelWriting();
        return std::unexpected(fileError(QStringLiteral("Cannot restrict"), path));
    }
    if (file.write(bytes) != bytes.size() || !file.commit())
        return std::unexpected(fileError(QStringLiteral("Cannot write"), path, file.errorString()));
    return {};
}

Result<QByteArray> Files::read(const QString& path, qint64 limit)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::unexpected(fileError(QStringLiteral("Cannot read"), path, file.errorString()));
    if (file.size() > limit)
        return std::unexpected(fileError(QStringLiteral("File too large"), path));
    // Asked for the file's own size (and a byte more, to see one that grew), not the limit: a read
    // allocates what it is asked for, and a freed block that large raises the allocator's threshold for
    // handing memory back to the system for the rest of the process. A file without a size is read to
    // the limit.
    QByteArray bytes = file.read((file.isSequential() ? limit : file.size()) + 1);
    if (bytes.size() > limit)
        return std::unexpected(fileError(QStringLiteral("File too large"), path));
    return bytes;
}

bool Files::isInside(const QString& folder, const QString& path)
{
    const QString base = resolved(folder);
    const QString target = resolved(path);
    return target.size() > base.size() + 1 && target.startsWith(base + QLatin1Char('/'));
}

Result<void> Files::removeInside(const QString& folder, const QString& path)
{
    if (!isInside(folder, path))
        return std::unexpected(fileError(QStringLiteral("Refusing to remove outside its folder"), path));
    QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return {};
    if (info.isDir() && !info.isSymLink())
        return std::unexpected(fileError(QStringLiteral("Refusing to remove a folder"), path));
    if (!QFile::remove(path))
        return std::unexpected(fileError(QStringLiteral("Cannot remove"), path));
    return {};
}

QStringList Files::listFiles(const QString& folder, const QString& nameFilter)
{
    QDir dir(folder);
    if (!dir.exists())
        return {};
    QStringList out;
    const auto names = dir.entryList({ nameFilter }, QDir::Files | QDir::NoSymLinks | QDir::Hidden, QDir::Name);
    for (const auto& n : names)
        out.append(dir.filePath(n));
    return out;
}

bool Files::isOwnerOnly(const QString& path)
{
    const auto p = QFileInfo(path).permissions();
    constexpr QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup
        | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    return (p & others) == 0 && (p & QFileDevice::ReadOwner);
}

} // namespace molvan::platform
