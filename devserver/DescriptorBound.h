#pragma once

#include <cstddef>

namespace devserver {

// The connections the door holds open at most: `most`, within the process's
// descriptors less a share kept for the rest of the process (the app beside
// the stand-in opens files, databases and connections of its own). The soft
// limit is first raised toward the hard one, as far as `most` connections
// need, so that under a plain login's 1,024 the door still takes its
// connections, and an idle one still gives way to a new one before the
// process runs out.
std::size_t connectionBound(std::size_t most);

// How many descriptors the door's table of connections has room for: any the
// process may open, within reason.
std::size_t descriptorTableSize();

} // namespace devserver
