#include "lifecycle/SessionAccess.h"

#include <mutex>

namespace molvan {

namespace {
std::mutex g_mutex;
std::shared_ptr<SessionAccess> g_current;
} // namespace

std::shared_ptr<SessionAccess> SessionAccess::current()
{
    std::lock_guard lock(g_mutex);
    return g_current;
}

void SessionAccess::install(std::shared_ptr<SessionAccess> access)
{
    std::lock_guard lock(g_mutex);
    g_current = std::move(access);
}

} // namespace molvan
