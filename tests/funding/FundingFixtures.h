#pragma once

#include "events/Events.h"
#include "models/payload/UserCheckoutResult.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>

namespace molvan::test {

// A sandbox fixture's checkout as the payload event carries it. Picture addresses written against the
// sandbox ("{{sandbox}}") point at `base` (a running sandbox's URL), or at an unreachable loopback port.
[[nodiscard]] std::shared_ptr<const UserCheckoutResult> fixturePayload(const std::string& fixture,
    const std::string& base = "http://127.0.0.1:9", const std::function<void(nlohmann::json& session)>& edit = {});

// Fires gqlPayload with the fixture's checkout (after `edit` changed its session JSON).
void firePayload(const std::string& fixture, const std::string& base = "http://127.0.0.1:9",
    const std::function<void(nlohmann::json& session)>& edit = {});

// Clears the bus and the session state between tests.
void resetBus();

} // namespace molvan::test
