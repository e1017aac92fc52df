// The stand-in server's holding of a request body, fed any bytes in pieces of
// any size: it reads back as it came, whether it stayed in memory or went to
// its file, holds no more memory than its small part, counts on the disk
// exactly what it wrote, never past its budget, and gives it all back.
//
// The first two bytes choose the pieces' size and how many times the rest is
// repeated (so that a small input can pass the memory's part and go to a
// file); the third, the disk's budget, which a body may pass.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "devserver/ByteBudget.h"
#include "devserver/RequestBody.h"
#include "fuzz/FuzzCheck.h"

using devserver::ByteBudget;
using devserver::RequestBody;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 4)
        return 0;
    const std::size_t piece = 1 + std::size_t(data[0]) * 37;
    const std::size_t repeats = 1 + std::size_t(data[1]) * 16;
    const std::size_t budget = std::size_t(data[2]) * 16 * 1024;
    const std::string_view unit(reinterpret_cast<const char*>(data + 3), size - 3);
    std::string sent;
    for (std::size_t i = 0; i < repeats; ++i)
        sent += unit;

    const auto disk = std::make_shared<ByteBudget>(budget);
    {
        RequestBody body(disk);
        RequestBody::Taken taken = RequestBody::Taken::Yes;
        std::size_t at = 0;
        for (; at < sent.size() && taken == RequestBody::Taken::Yes; at += piece) {
            taken = body.append(std::string_view(sent).substr(at, piece));
            FUZZ_CHECK(body.memoryBytes() <= RequestBody::kInMemoryBytes + 256);
            FUZZ_CHECK(disk->used() == body.diskBytes() && disk->used() <= budget);
        }
        if (taken == RequestBody::Taken::Yes) {
            FUZZ_CHECK(body.seal());
            FUZZ_CHECK(body.bytes() == sent);
            FUZZ_CHECK(body.diskBytes() == (sent.size() > RequestBody::kInMemoryBytes ? sent.size() : 0));
        } else {
            // Refused only for the disk: a file could be made here.
            FUZZ_CHECK(taken == RequestBody::Taken::Full);
            FUZZ_CHECK(sent.size() > RequestBody::kInMemoryBytes && sent.size() > budget);
        }
    }
    FUZZ_CHECK(disk->used() == 0);
    return 0;
}
