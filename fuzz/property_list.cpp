// An XML property list, as the bundle's city lists are read.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/FuzzCheck.h"
#include "platform/foundation/PropertyList.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view xml(reinterpret_cast<const char*>(data), size);
    const auto root = platform::PropertyList::parse(xml);
    FUZZ_CHECK(root == platform::PropertyList::parse(xml));
    if (root)
        (void)root->dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    return 0;
}
