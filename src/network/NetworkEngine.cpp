#include "network/NetworkEngine.h"

#include <mutex>

namespace molvan {

namespace {
std::mutex g_mutex;
std::shared_ptr<NetworkEngine>& installed()
{
    static std::shared_ptr<NetworkEngine> engine;
    return engine;
}
} // namespace

std::shared_ptr<NetworkEngine> NetworkEngine::current()
{
    std::lock_guard lock(g_mutex);
    return installed();
}

void NetworkEngine::install(std::shared_ptr<NetworkEngine> engine)
{
    std::lock_guard lock(g_mutex);
    installed() = std::move(engine);
}

} // namespace molvan
