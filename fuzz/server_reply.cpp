// Whether an answer to a request that changes a server's state is the
// servers' reply: the check takes a text as a reply exactly when the readers
// that read it afterwards can read it, and never an answer with a server error.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/ServerReply.h"
#include "fuzz/FuzzCheck.h"
#include "platform/foundation/Json.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const bool read = platform::json::parse(text).has_value();
    FUZZ_CHECK(ServerReply::isReply(200, text) == read);
    FUZZ_CHECK(ServerReply::isReply(404, text) == read);
    FUZZ_CHECK(!ServerReply::isReply(500, text));
    FUZZ_CHECK(!ServerReply::isReply(504, text));
    return 0;
}
