// A page of the local service directory and its categories.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/FuzzCheck.h"
#include "local/FoundClassifyBO.h"
#include "local/FoundListBO.h"
#include "platform/foundation/Json.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view reply(reinterpret_cast<const char*>(data), size);
    const auto parsed = platform::json::parse(reply).value_or(nullptr);
    const auto& outer = platform::json::member(parsed, "Data");
    const auto& items = platform::json::member(outer, "Data");
    const std::size_t most = items.is_array() ? items.size() : 0;
    // One record per object of the inner list at most, and none from anything else.
    const auto entries = FoundListBO::getFoundListData(outer);
    const auto categories = FoundClassifyBO::getFoundClassifyData(outer);
    FUZZ_CHECK(entries.size() <= most);
    FUZZ_CHECK(categories.size() <= most);
    for (const auto& entry : entries)
        FUZZ_CHECK(entry != nullptr);
    return 0;
}
