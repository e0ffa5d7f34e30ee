#include "ui/paysheet/SheetServices.h"

#include <mutex>

namespace molvan {

namespace {
std::mutex g_mutex;
std::shared_ptr<SheetServices> g_current;
} // namespace

std::shared_ptr<SheetServices> SheetServices::current()
{
    std::lock_guard lock(g_mutex);
    return g_current;
}

void SheetServices::install(std::shared_ptr<SheetServices> services)
{
    std::lock_guard lock(g_mutex);
    g_current = std::move(services);
}

} // namespace molvan
