// The reply to a like, a favourite or a comment post.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/UserActionReply.h"
#include "fuzz/FuzzCheck.h"
#include "platform/foundation/Json.h"

// A body that read accepts must parse as a JSON object, and a reply without a result must carry
// result 0; bodies it rejects are not checked further.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    const auto reply = UserActionReply::read(body);
    if (!reply)
        return 0;
    const auto parsed = platform::json::parse(body);
    FUZZ_CHECK(parsed && parsed->is_object());
    FUZZ_CHECK(reply->hasResult || reply->result == 0);
    return 0;
}
