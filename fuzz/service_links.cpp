// The link groups of the services tab and the government window.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/FuzzCheck.h"
#include "local/ServiceListBO.h"
#include "platform/foundation/Json.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view reply(reinterpret_cast<const char*>(data), size);
    const auto groups = ServiceListBO::getServiceListData(reply);
    const auto parsed = platform::json::parse(reply);
    const auto& items = parsed ? platform::json::member(*parsed, "Data") : nlohmann::json();
    // One group per element of "Data" at most, and never a group without links.
    FUZZ_CHECK(groups.size() <= (items.is_array() ? items.size() : 0));
    for (const auto& group : groups) {
        FUZZ_CHECK(!group.links.empty());
        for (const auto& link : group.links)
            FUZZ_CHECK(link != nullptr);
    }
    return 0;
}
