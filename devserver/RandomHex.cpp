/*
 * Fills a buffer from getrandom(), calling it again after a short read or an interruption, then
 * writes each byte as two lower-case hex digits.
 */
#include "devserver/RandomHex.h"

#include <sys/random.h>

#include <cerrno>
#include <stdexcept>
#include <vector>

namespace devserver {

std::string randomHex(std::size_t bytes)
{
    std::vector<unsigned char> drawn(bytes);
    std::size_t got = 0;
    while (got < drawn.size()) {
        const ssize_t read = ::getrandom(drawn.data() + got, drawn.size() - got, 0);
        if (read < 0) {
            if (errno == EINTR)
                continue;
            throw std::runtime_error("the system's random source failed");
        }
        got += static_cast<std::size_t>(read);
    }
    static const char hex[] = "0123456789abcdef";
    std::string text;
    text.reserve(2 * bytes);
    for (unsigned char byte : drawn) {
        // The high nibble comes first, so the byte 0x3c becomes "3c".
        text += hex[byte >> 4];
        text += hex[byte & 0xF];
    }
    return text;
}

} // namespace devserver
