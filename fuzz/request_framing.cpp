// The stand-in server's reading of a request's head and chunked body, fed
// what a client sends: a head is never let past its bounds, a body never
// past its limit, a verdict once given stays, however the bytes are split
// into reads, and the bytes split otherwise read the same.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "devserver/RequestFraming.h"
#include "fuzz/FuzzCheck.h"

using devserver::ChunkedBody;
using devserver::HeadReader;

namespace {

struct Reading {
    HeadReader::State head = HeadReader::State::Reading;
    int headStatus = 0;
    std::size_t headBytes = 0;
    ChunkedBody::State body = ChunkedBody::State::Reading;
    int bodyStatus = 0;
    std::string data;
};

Reading read(std::string_view bytes, std::size_t limit, std::size_t piece)
{
    Reading reading;
    HeadReader head;
    while (reading.headBytes < bytes.size() && head.state() == HeadReader::State::Reading) {
        const std::size_t size = std::min(piece, bytes.size() - reading.headBytes);
        const std::size_t used = head.take(bytes.data() + reading.headBytes, size);
        FUZZ_CHECK(used <= size);
        FUZZ_CHECK(used == size || head.state() != HeadReader::State::Reading);
        reading.headBytes += used;
    }
    FUZZ_CHECK(reading.headBytes <= HeadReader::kMaxBytes);
    reading.head = head.state();
    reading.headStatus = head.refusal().status;
    if (head.state() == HeadReader::State::Ended) {
        const auto& parsed = head.head();
        // An absolute target too is read as a path, its host the one Host.
        FUZZ_CHECK(!parsed.method.empty() && parsed.target.starts_with('/'));
        FUZZ_CHECK(parsed.http10 || parsed.count("Host") == 1);
        FUZZ_CHECK(!(parsed.chunked && parsed.count("Content-Length") > 0));
    }
    bytes.remove_prefix(reading.headBytes);

    ChunkedBody body(limit, [&](std::string_view chunk) {
        reading.data += chunk;
        return true;
    });
    for (std::size_t at = 0; at < bytes.size() && body.state() == ChunkedBody::State::Reading;) {
        const std::size_t size = std::min(piece, bytes.size() - at);
        const std::size_t used = body.take(bytes.data() + at, size);
        FUZZ_CHECK(used <= size);
        at += used;
    }
    FUZZ_CHECK(body.taken() <= limit + 1);
    FUZZ_CHECK(reading.data.size() <= body.taken());
    if (body.state() != ChunkedBody::State::Refused)
        FUZZ_CHECK(body.taken() <= limit);
    reading.body = body.state();
    reading.bodyStatus = body.refusal().status;
    return reading;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    // The first byte picks the body's limit, the second how the bytes are
    // split into reads.
    const std::size_t limit = 16 + data[0] * 64;
    const std::size_t piece = 1 + data[1] % 64;
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 2, size - 2);

    const Reading split = read(bytes, limit, piece);
    const Reading whole = read(bytes, limit, bytes.size() + 1);
    FUZZ_CHECK(split.head == whole.head && split.headStatus == whole.headStatus && split.headBytes == whole.headBytes);
    FUZZ_CHECK(split.body == whole.body && split.bodyStatus == whole.bodyStatus);
    if (split.body != ChunkedBody::State::Refused)
        FUZZ_CHECK(split.data == whole.data);
    return 0;
}
