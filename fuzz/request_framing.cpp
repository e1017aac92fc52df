// The stand-in server's meters of a request's head and body, fed what a
// client sends: a head is never let past its bounds, a body never past its
// limit, and a verdict once given stays, however the bytes are split.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "devserver/RequestFraming.h"
#include "fuzz/FuzzCheck.h"

using devserver::BodyMeter;
using devserver::HeadMeter;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    // The first byte picks the body's framing and its limit, the second how
    // the body is split into reads.
    const bool chunked = data[0] & 1;
    const std::size_t limit = 16 + (data[0] >> 1) * 64;
    const std::size_t piece = 1 + data[1] % 64;
    std::string_view bytes(reinterpret_cast<const char*>(data) + 2, size - 2);

    HeadMeter head;
    std::size_t headBytes = 0;
    while (headBytes < bytes.size() && head.state() == HeadMeter::State::Reading)
        head.take(bytes[headBytes++]);
    FUZZ_CHECK(headBytes <= HeadMeter::kMaxBytes + 1);
    if (head.state() != HeadMeter::State::Ended)
        return 0;
    bytes.remove_prefix(headBytes);

    BodyMeter body(limit, chunked);
    BodyMeter::State last = BodyMeter::State::Reading;
    for (std::size_t at = 0; at < bytes.size(); at += piece) {
        const auto state = body.take(bytes.data() + at, std::min(piece, bytes.size() - at));
        FUZZ_CHECK(last == BodyMeter::State::Reading || state == last);
        last = state;
    }
    FUZZ_CHECK(body.taken() <= limit + 1);
    if (body.state() != BodyMeter::State::TooLarge)
        FUZZ_CHECK(body.taken() <= limit);
    return 0;
}
