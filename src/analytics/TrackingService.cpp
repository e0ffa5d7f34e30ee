#include "analytics/TrackingService.h"

#include <mutex>

namespace molvan {

namespace {
std::mutex g_mutex;
std::shared_ptr<TrackingService> g_current;
} // namespace

std::shared_ptr<TrackingService> TrackingService::current()
{
    std::lock_guard lock(g_mutex);
    return g_current;
}

void TrackingService::install(std::shared_ptr<TrackingService> service)
{
    std::lock_guard lock(g_mutex);
    g_current = std::move(service);
}

} // namespace molvan
