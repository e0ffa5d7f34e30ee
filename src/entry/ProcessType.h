#pragma once

namespace molvan {

// Names six of the engine's step lists (the finishing list has no case); offered to host code.
enum class ProcessType { startup, authenticate, shutdown, finishWebCheckout, logout, error };

} // namespace molvan
