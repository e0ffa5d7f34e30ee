#include "network/NetworkEngine.h"

#include "platform/service/Installed.h"

namespace molvan {

std::shared_ptr<NetworkEngine> NetworkEngine::current()
{
    return platform::Installed<NetworkEngine>::get();
}

void NetworkEngine::install(std::shared_ptr<NetworkEngine> engine)
{
    platform::Installed<NetworkEngine>::set(std::move(engine));
}

} // namespace molvan
