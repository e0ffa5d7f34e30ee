#include "models/SessionReader.h"

#include <mutex>

namespace molvan {

namespace {
std::mutex g_mutex;
std::shared_ptr<SessionReader> g_current;
} // namespace

std::shared_ptr<SessionReader> SessionReader::current()
{
    std::lock_guard lock(g_mutex);
    return g_current;
}

void SessionReader::install(std::shared_ptr<SessionReader> reader)
{
    std::lock_guard lock(g_mutex);
    g_current = std::move(reader);
}

} // namespace molvan
