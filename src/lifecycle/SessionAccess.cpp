#include "lifecycle/SessionAccess.h"

#include "platform/service/Installed.h"

namespace molvan {

std::shared_ptr<SessionAccess> SessionAccess::current()
{
    return platform::Installed<SessionAccess>::get();
}

void SessionAccess::install(std::shared_ptr<SessionAccess> access)
{
    platform::Installed<SessionAccess>::set(std::move(access));
}

} // namespace molvan
