#include "control/ControlModule.h"
#include "core/Module.h"
#include "graphql/GraphqlModule.h"
#include "images/ImagesModule.h"
#include "logger/LoggerModule.h"
#include "realtime/RealtimeModule.h"
#include "web/WebCheckoutModule.h"

namespace molvan::sandbox {

std::vector<std::unique_ptr<Module>> builtinModules()
{
    std::vector<std::unique_ptr<Module>> modules;
    modules.push_back(std::make_unique<ControlModule>());
    modules.push_back(std::make_unique<GraphqlModule>());
    modules.push_back(std::make_unique<RealtimeModule>());
    modules.push_back(std::make_unique<WebCheckoutModule>());
    modules.push_back(std::make_unique<LoggerModule>());
    modules.push_back(std::make_unique<ImagesModule>());
    return modules;
}

} // namespace molvan::sandbox
