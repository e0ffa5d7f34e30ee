#include "platform/opener/UrlOpener.h"

#include "platform/dispatch/Dispatch.h"
#include "platform/log/Log.h"
#include "platform/service/Installed.h"

#include <QDesktopServices>

namespace molvan::platform {

namespace {

class SystemUrlOpener final : public UrlOpener {
public:
    void open(const QUrl& url, Completion completion) override
    {
        dispatch::onMain([url, completion = std::move(completion)] {
            const bool opened = url.isValid() && QDesktopServices::openUrl(url);
            if (!opened)
                log(LogLevel::log, { "Could not open URL:", url }); // the item redacts the URL
            if (completion)
                completion(opened);
        }, dispatch::Turn::later);
    }
};

} // namespace

UrlOpener& UrlOpener::current()
{
    static SystemUrlOpener system;
    if (auto installed = Installed<UrlOpener>::get())
        return *installed;
    return system;
}

void UrlOpener::install(UrlOpener* opener)
{
    Installed<UrlOpener>::lend(opener);
}

} // namespace molvan::platform
