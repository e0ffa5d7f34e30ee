#pragma once

namespace molvan::test {

// Puts the engine's process-wide state back after a test that drove it with a fake session access:
// the engine's session ends (SDK::reset), what that queued runs, the session access the test installed
// goes, and the custom environment's URLs are unset.
//
//   void TearDown() override { test::resetEngine(); }
void resetEngine();

} // namespace molvan::test
