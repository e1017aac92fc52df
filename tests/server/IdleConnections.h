#pragma once

#include "devserver/DevServer.h"
#include "platform/net/TransferDriver.h"

namespace platform::testing {

// Leaves `count` idle connections to `server` in the pool of the network
// thread, which every asynchronous request shares, as a phone keeps them
// after a page of requests. A request that reuses one of them and then loses
// its connection is the one libcurl would send again. The requests that open
// them are held at the server until all have come, so that each gets a
// connection of its own; answers false when they did not all come back.
bool leaveIdleConnections(devserver::DevServer& server, int count = TransferDriver::kMaxPerHost);

} // namespace platform::testing
