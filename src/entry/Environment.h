#pragma once

namespace molvan {

// The environment a checkout runs in; it selects the server hosts.
enum class Environment : int { live = 0, sandbox = 1, stage = 2, custom = 3 };

} // namespace molvan
