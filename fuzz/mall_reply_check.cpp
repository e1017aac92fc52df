// The reply check of the mall, order, refund, address and coin screens, which
// decides whether a reply is a success. Whatever the reply, the answer is one
// of the four, and "0" only for a reply whose code reads 0.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/MallReplyCheck.h"
#include "core/ReplyCode.h"
#include "fuzz/FuzzCheck.h"
#include "platform/foundation/Json.h"
#include "platform/ui/OverlayStack.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const nlohmann::json reply = platform::json::parse(text).value_or(nullptr);
    for (auto alert : {MallReplyCheck::RefusalAlert::Shown, MallReplyCheck::RefusalAlert::Silent}) {
        const std::string answer = MallReplyCheck::responseDataIsNormalWithInfo(reply, nullptr, alert);
        FUZZ_CHECK(answer == "0" || answer == "1" || answer == "4" || answer == "-2");
        FUZZ_CHECK((answer == "0") == (ReplyCode::of(reply) == 0));
        // The prompts and alerts it shows go, as a reader would dismiss them.
        platform::OverlayStack::reset();
    }
    return 0;
}
