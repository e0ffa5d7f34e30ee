#include "config/WebHosts.h"

#include <mutex>

namespace molvan {

namespace {
std::mutex g_mutex;
QUrl& customBase()
{
    static QUrl url;
    return url;
}
} // namespace

std::string WebHosts::productionWebOrigin()
{
    return std::string("https://") + productionWebHost;
}

QUrl WebHosts::customWebBaseURL()
{
    std::lock_guard lock(g_mutex);
    return customBase();
}

void WebHosts::setCustomWebBaseURL(const QUrl& url)
{
    std::lock_guard lock(g_mutex);
    customBase() = url;
}

} // namespace molvan
