#include "platform/opener/UrlOpener.h"

#include "platform/dispatch/Dispatch.h"
#include "platform/log/Log.h"

#include <QDesktopServices>

#include <atomic>

namespace molvan::platform {

namespace {

class SystemUrlOpener final : public UrlOpener {
public:
    void open(const QUrl& url, Completion completion) override
    {
        dispatch::mainAsync([url, completion = std::move(completion)] {
            const bool opened = url.isValid() && QDesktopServices::openUrl(url);
            if (!opened)
                log(LogLevel::log, { "Could not open URL:", url }); // the item redacts the URL
            if (completion)
                completion(opened);
        });
    }
};

std::atomic<UrlOpener*> g_installed { nullptr };

} // namespace

UrlOpener& UrlOpener::current()
{
    static SystemUrlOpener system;
    UrlOpener* installed = g_installed.load();
    return installed ? *installed : system;
}

void UrlOpener::install(UrlOpener* opener)
{
    g_installed.store(opener);
}

} // namespace molvan::platform
