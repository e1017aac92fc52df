// An id in a reply that the app acts on (the order it stores for the payment
// confirmation or refunds): only an integer of zero or more, or digits.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/ReplyId.h"
#include "fuzz/FuzzCheck.h"
#include "platform/foundation/Json.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto value = platform::json::parse(text);
    if (!value)
        return 0;
    const auto id = ReplyId::read(*value);
    if (!id)
        return 0;
    FUZZ_CHECK(!id->empty() && id->find_first_not_of("0123456789") == std::string::npos);
    FUZZ_CHECK(value->is_string() ? *id == value->get_ref<const std::string&>() : value->is_number_integer());
    return 0;
}
