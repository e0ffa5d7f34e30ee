#pragma once

#include "core/Module.h"

namespace molvan::sandbox {

// The sandbox's own routes under /__sandbox/, for tests and people driving the sandbox by hand:
//   GET    /__sandbox/health                 {"ok": true, "modules": [...]}
//   GET    /__sandbox/requests[?path=&operation=]   every recorded request, in arrival order
//   DELETE /__sandbox/requests
//   GET    /__sandbox/faults  POST /__sandbox/faults (one fault or a list)  DELETE /__sandbox/faults
//   GET    /__sandbox/fixtures                {"default": name, "fixtures": [{"name", "description"}]}
//   POST   /__sandbox/fixture                 {"name": "pay-now"}: the default fixture from now on
//   GET    /__sandbox/checkouts/<token>       what the sandbox knows of a pay token
//   POST   /__sandbox/checkouts/<token>       {"state": "APPROVED"}: what the state poll answers next
//   POST   /__sandbox/reset                   forget requests, faults and checkouts
// None of them is recorded or takes faults.
class ControlModule final : public Module {
public:
    [[nodiscard]] std::string name() const override { return "control"; }
    void registerRoutes(Router& router) override;
};

} // namespace molvan::sandbox
