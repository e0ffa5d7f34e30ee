#include "platform/http/HttpTransport.h"

#include "platform/http/QtHttpTransport.h"

#include <atomic>

namespace molvan::http {

namespace {

std::atomic<HttpTransport*> g_installed{nullptr};

} // namespace

HttpTransport& HttpTransport::current()
{
    if (auto* t = g_installed.load())
        return *t;
    // Never destroyed: requests may still be in flight while the process winds down, and the manager
    // inside is parented to the application object, which takes it down with it.
    static auto* shared = new QtHttpTransport();
    return *shared;
}

void HttpTransport::install(HttpTransport* transport)
{
    g_installed.store(transport);
}

} // namespace molvan::http
