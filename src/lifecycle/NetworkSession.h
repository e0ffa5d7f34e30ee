#pragma once

#include "network/NetworkEngine.h"

namespace molvan {

// The session the network operations read (NetworkEngine::Session), as State and its
// GraphQLMutationState hold it now. The network layer declares what it reads; the state that holds it
// lives here, above it, and the engine answers NetworkEngine::session() with this.
//
//   NetworkEngine::Session session = networkSessionFromState();
[[nodiscard]] NetworkEngine::Session networkSessionFromState();

} // namespace molvan
