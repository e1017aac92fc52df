#pragma once

#include <cstddef>
#include <string>

namespace devserver {

// `bytes` bytes from the system's random source, in lower-case hex: a name
// that nothing a client knows (a phone number, the time, an order's id) tells,
// and that no other stand-in in the process repeats. Throws when the source
// fails.
std::string randomHex(std::size_t bytes);

} // namespace devserver
