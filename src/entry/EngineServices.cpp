#include "entry/EngineServices.h"

#include <mutex>

namespace molvan {

namespace {
std::mutex g_mutex;
std::shared_ptr<EngineServices> g_current;
} // namespace

std::shared_ptr<EngineServices> EngineServices::current()
{
    std::lock_guard lock(g_mutex);
    return g_current;
}

void EngineServices::install(std::shared_ptr<EngineServices> services)
{
    std::lock_guard lock(g_mutex);
    g_current = std::move(services);
}

} // namespace molvan
