// A banner list of a reply, as the carousels read it: five parallel lists that
// keep one slot per banner.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/ScrollModel.h"
#include "fuzz/FuzzCheck.h"
#include "platform/foundation/Json.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto banners = platform::json::parse(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!banners)
        return 0;
    const ScrollModel model(*banners);
    FUZZ_CHECK(model.dataSourceArray.size() == 5);
    std::size_t objects = 0;
    if (banners->is_array())
        for (const auto& banner : *banners)
            objects += banner.is_object() ? 1 : 0;
    for (const auto& list : model.dataSourceArray)
        FUZZ_CHECK(list.size() == objects);
    for (std::size_t i = 0; i <= objects; ++i)
        (void)ScrollModel::entry(model.dataSourceArray, ScrollModel::kTitles, i);
    return 0;
}
