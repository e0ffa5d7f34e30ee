#include "network/LifecycleRequests.h"

#include <mutex>

namespace molvan {

namespace {
std::mutex g_mutex;
std::shared_ptr<LifecycleRequests> g_current;
} // namespace

std::shared_ptr<LifecycleRequests> LifecycleRequests::current()
{
    std::lock_guard lock(g_mutex);
    return g_current;
}

void LifecycleRequests::install(std::shared_ptr<LifecycleRequests> services)
{
    std::lock_guard lock(g_mutex);
    g_current = std::move(services);
}

} // namespace molvan
