#include "platform/http/HttpTransport.h"

#include "platform/http/QtHttpTransport.h"
#include "platform/service/Installed.h"

namespace molvan::http {

HttpTransport& HttpTransport::current()
{
    if (auto installed = platform::Installed<HttpTransport>::get())
        return *installed;
    // Never destroyed: requests may still be in flight while the process winds down, and the manager
    // inside is parented to the application object, which takes it down with it.
    static auto* shared = new QtHttpTransport();
    return *shared;
}

void HttpTransport::install(HttpTransport* transport)
{
    platform::Installed<HttpTransport>::lend(transport);
}

} // namespace molvan::http
