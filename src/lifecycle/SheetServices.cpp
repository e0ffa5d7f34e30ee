#include "lifecycle/SheetServices.h"

#include "platform/service/Installed.h"

namespace molvan {

namespace {

// The real sheet is kept apart from the installed services: a test that installs a fake and then
// removes it finds the real sheet again.
struct RealSheet {
    std::shared_ptr<SheetServices> sheet;
};

} // namespace

std::shared_ptr<SheetServices> SheetServices::current()
{
    return platform::Installed<SheetServices>::getOr(&SheetServices::realSheet);
}

void SheetServices::install(std::shared_ptr<SheetServices> services)
{
    platform::Installed<SheetServices>::set(std::move(services));
}

std::shared_ptr<SheetServices> SheetServices::realSheet()
{
    auto real = platform::Installed<RealSheet>::get();
    return real ? real->sheet : nullptr;
}

void SheetServices::installRealSheet(std::shared_ptr<SheetServices> sheet)
{
    platform::Installed<RealSheet>::set(std::make_shared<RealSheet>(RealSheet{std::move(sheet)}));
}

} // namespace molvan
