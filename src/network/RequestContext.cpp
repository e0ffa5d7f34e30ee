#include "network/RequestContext.h"

#include "platform/service/Installed.h"

namespace molvan {

std::shared_ptr<RequestContext> RequestContext::current()
{
    return platform::Installed<RequestContext>::get();
}

void RequestContext::install(std::shared_ptr<RequestContext> context)
{
    platform::Installed<RequestContext>::set(std::move(context));
}

} // namespace molvan
