#include "platform/device/DeviceInfo.h"

#include <QStringDecoder>
#include <QSysInfo>

#include <sys/utsname.h>

#include <cstring>
#include <mutex>

namespace molvan::platform {

namespace {

std::mutex g_mutex;
std::optional<DeviceInfo> g_installed;

DeviceInfo systemDevice()
{
    DeviceInfo info;
    info.systemName = QSysInfo::productType().toStdString();
    info.systemVersion = QSysInfo::productVersion().toStdString();
    struct utsname names {};
    if (::uname(&names) == 0)
        info.machine = DeviceInfo::decodeMachine(names.machine);
    return info;
}

} // namespace

std::optional<std::string> DeviceInfo::decodeMachine(const char* raw)
{
    if (!raw || !*raw)
        return std::nullopt;
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(QByteArrayView(raw, static_cast<qsizetype>(std::strlen(raw))));
    if (decoder.hasError())
        return std::nullopt;
    return text.toStdString();
}

DeviceInfo DeviceInfo::current()
{
    {
        std::lock_guard lock(g_mutex);
        if (g_installed)
            return *g_installed;
    }
    static const DeviceInfo system = systemDevice();
    return system;
}

void DeviceInfo::install(std::optional<DeviceInfo> info)
{
    std::lock_guard lock(g_mutex);
    g_installed = std::move(info);
}

} // namespace molvan::platform
