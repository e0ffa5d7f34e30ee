#include "platform/web/Browser.h"

#include "platform/dispatch/Dispatch.h"
#include "platform/http/HttpPolicy.h"
#include "platform/opener/UrlOpener.h"

namespace molvan::platform {

void Browser::open(const QUrl& url, std::function<void(bool opened)> completion)
{
    if (http::HttpPolicy::refusalOf(url)) {
        dispatch::onMain([completion] {
            if (completion)
                completion(false);
        }, dispatch::Turn::later);
        return;
    }
    UrlOpener::current().open(url, [completion](bool opened) {
        if (completion)
            completion(opened);
    });
}

} // namespace molvan::platform
