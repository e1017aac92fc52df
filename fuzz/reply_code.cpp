// The "Code" of a reply, read one way for every reply that decides something.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/ReplyCode.h"
#include "fuzz/FuzzCheck.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto code = ReplyCode::readText(text);
    // A text of digits reads the same bare and as a JSON text.
    FUZZ_CHECK(code == ReplyCode::read(nlohmann::json(std::string(text))) || !platform::text::isValidUtf8(text));

    const auto reply = platform::json::parse(text);
    if (!reply)
        return 0;
    const auto read = ReplyCode::read(*reply);
    FUZZ_CHECK(ReplyCode::isSuccess(*reply) == (read == 0));
    const auto envelope = ReplyCode::of(*reply);
    if (reply->is_object())
        FUZZ_CHECK(envelope == ReplyCode::read(platform::json::member(*reply, "Code")));
    else
        FUZZ_CHECK(!envelope);
    return 0;
}
