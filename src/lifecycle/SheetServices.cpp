#include "lifecycle/SheetServices.h"

#include "platform/service/Installed.h"

namespace molvan {

// realSheet() is defined by the sheet itself (ui/pages/PaysheetSheetServices.cpp).

std::shared_ptr<SheetServices> SheetServices::current()
{
    return platform::Installed<SheetServices>::getOr(&SheetServices::realSheet);
}

void SheetServices::install(std::shared_ptr<SheetServices> services)
{
    platform::Installed<SheetServices>::set(std::move(services));
}

} // namespace molvan
