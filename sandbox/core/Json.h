#pragma once

#include <nlohmann/json.hpp>

namespace molvan::sandbox {

// The sandbox keeps the member order of its fixtures in its answers, so a body reads like the fixture.
using Json = nlohmann::ordered_json;

} // namespace molvan::sandbox
