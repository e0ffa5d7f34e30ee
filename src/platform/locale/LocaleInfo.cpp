#include "platform/locale/LocaleInfo.h"

#include <mutex>

namespace molvan::platform {

namespace {

std::mutex g_mutex;
std::optional<LocaleInfo> g_installed;

} // namespace

LocaleInfo LocaleInfo::from(const QLocale& locale)
{
    LocaleInfo info;
    if (locale.language() == QLocale::C)
        return info;
    if (locale.territory() != QLocale::AnyTerritory) {
        const QString code = QLocale::territoryToCode(locale.territory());
        if (!code.isEmpty())
            info.regionCode = code.toStdString();
    }
    const QString currency = locale.currencySymbol(QLocale::CurrencyIsoCode);
    if (!currency.isEmpty())
        info.currencyCode = currency.toStdString();
    return info;
}

LocaleInfo LocaleInfo::current()
{
    {
        std::lock_guard lock(g_mutex);
        if (g_installed)
            return *g_installed;
    }
    return from(QLocale::system());
}

void LocaleInfo::install(std::optional<LocaleInfo> info)
{
    std::lock_guard lock(g_mutex);
    g_installed = std::move(info);
}

} // namespace molvan::platform
