#pragma once

#include "core/Router.h"

#include <memory>
#include <string>
#include <vector>

namespace molvan::sandbox {

// A group of routes of the sandbox (the GraphQL API, the control routes, later the web checkout pages,
// the logger endpoint and the realtime database). A module keeps whatever it needs beyond the shared
// state itself and adds its routes through the router.
//
//   class LoggerModule final : public Module {
//   public:
//       std::string name() const override { return "logger"; }
//       void registerRoutes(Router& router) override { router.post("/kelvorstad/logger/api/logger", ...); }
//   };
class Module {
public:
    virtual ~Module() = default;
    [[nodiscard]] virtual std::string name() const = 0;
    virtual void registerRoutes(Router& router) = 0;
};

// Every module the sandbox serves. A new module adds one line to Modules.cpp.
[[nodiscard]] std::vector<std::unique_ptr<Module>> builtinModules();

} // namespace molvan::sandbox
