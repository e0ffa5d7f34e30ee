#include "lifecycle/EngineServices.h"

#include "platform/service/Installed.h"

namespace molvan {

std::shared_ptr<EngineServices> EngineServices::current()
{
    return platform::Installed<EngineServices>::get();
}

void EngineServices::install(std::shared_ptr<EngineServices> services)
{
    platform::Installed<EngineServices>::set(std::move(services));
}

} // namespace molvan
