#include "platform/bundle/BundleInfo.h"

#include <QCoreApplication>

#include <mutex>

namespace molvan::platform {

namespace {

struct Installed {
    std::mutex mutex;
    bool overridden = false;
    std::optional<QVariantMap> info;
};

Installed& installed()
{
    static Installed i;
    return i;
}

QVariantMap defaultInfo()
{
    QVariantMap info;
    const QString name = QCoreApplication::applicationName();
    if (!name.isEmpty())
        info.insert(BundleInfo::nameKey, name);
    const QString version = QCoreApplication::applicationVersion();
    if (!version.isEmpty()) {
        info.insert(BundleInfo::versionKey, version);
        info.insert(BundleInfo::shortVersionKey, version);
    }
    const QString domain = QCoreApplication::organizationDomain();
    if (!domain.isEmpty() && !name.isEmpty()) {
        QStringList parts = domain.split(QLatin1Char('.'), Qt::SkipEmptyParts);
        std::reverse(parts.begin(), parts.end());
        info.insert(BundleInfo::identifierKey, parts.join(QLatin1Char('.')) + QLatin1Char('.') + name);
    }
    return info;
}

} // namespace

std::optional<QVariantMap> BundleInfo::infoDictionary()
{
    auto& i = installed();
    std::lock_guard lock(i.mutex);
    if (i.overridden)
        return i.info;
    return defaultInfo();
}

std::optional<std::string> BundleInfo::text(const char* key)
{
    const auto info = infoDictionary();
    if (!info)
        return std::nullopt;
    const auto it = info->constFind(QString::fromUtf8(key));
    if (it == info->constEnd() || it->typeId() != QMetaType::QString)
        return std::nullopt;
    return it->toString().toStdString();
}

void BundleInfo::install(std::optional<QVariantMap> info)
{
    auto& i = installed();
    std::lock_guard lock(i.mutex);
    i.overridden = true;
    i.info = std::move(info);
}

void BundleInfo::restoreDefault()
{
    auto& i = installed();
    std::lock_guard lock(i.mutex);
    i.overridden = false;
    i.info.reset();
}

} // namespace molvan::platform
