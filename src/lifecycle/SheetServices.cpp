#include "lifecycle/SheetServices.h"

#include <mutex>

namespace molvan {

namespace {

std::mutex g_mutex;
std::shared_ptr<SheetServices> g_installed;

} // namespace

// realSheet() is defined by the sheet itself (ui/paysheet/PaysheetSheetServices.cpp).

std::shared_ptr<SheetServices> SheetServices::current()
{
    std::lock_guard lock(g_mutex);
    return g_installed ? g_installed : realSheet();
}

void SheetServices::install(std::shared_ptr<SheetServices> services)
{
    std::lock_guard lock(g_mutex);
    g_installed = std::move(services);
}

} // namespace molvan
