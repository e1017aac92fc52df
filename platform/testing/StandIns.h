#pragma once

namespace platform::testing {

// Puts every outside-client and device stand-in back to its first state and
// empties the record of client calls, so no answer or event leaks between tests.
void resetStandIns();

} // namespace platform::testing
