#pragma once

namespace platform::testing {

// Prepares the process for the tests: the calling thread becomes the main
// thread, and every test starts on a fresh virtual clock with an empty run
// loop and notification center.
void installTestEnvironment();

// The fixed moment the virtual clock starts at in every test: 2026-03-01 08:00:00 UTC.
constexpr double kTestEpoch = 1772352000.0;

} // namespace platform::testing
