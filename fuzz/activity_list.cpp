// The activity lists of the vote and activity server and the discover slider.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/FuzzCheck.h"
#include "local/FoundActiveBO.h"
#include "local/FoundActiveRoute.h"
#include "platform/foundation/Json.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view reply(reinterpret_cast<const char*>(data), size);
    const auto parsed = platform::json::parse(reply).value_or(nullptr);
    const auto& list = platform::json::member(parsed, "Data");
    const std::size_t most = list.is_array() ? list.size() : 0;
    // One record per object of the list at most, none from anything else.
    const auto activities = FoundActiveBO::getFoundActiveListData(list);
    const auto slider = FoundActiveBO::getFoundSilderListData(list);
    FUZZ_CHECK(activities.size() <= most);
    FUZZ_CHECK(slider.size() == activities.size());
    for (const auto& activity : activities) {
        FUZZ_CHECK(activity != nullptr && activity->ActiveTypeValue == "12");
        (void)FoundActiveRoute::isSignUp(*activity);
    }
    return 0;
}
