#pragma once

#include <chrono>
#include <functional>

namespace molvan::test {

// Spins the Qt event loop until `done()` holds or `bound` (real time) has passed. Returns done().
// The bound only keeps a broken test from hanging; tests never assert on how long it took.
bool pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds bound = std::chrono::seconds(10));

// Lets queued main-queue work run (a few turns of the event loop).
void pumpEvents(int turns = 3);

} // namespace molvan::test
