// The channel list (the column list reply), as the launch reads and caches it.
#include <any>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "core/ClassifiyBean.h"
#include "core/ConnectionManager.h"
#include "fuzz/FuzzCheck.h"
#include "platform/foundation/Json.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view reply(reinterpret_cast<const char*>(data), size);
    const ParseResultBean result = ConnectionManager::parseClassifiyArr(reply);
    const auto* columns = std::any_cast<std::vector<std::shared_ptr<ClassifiyBean>>>(&result.resultData);
    FUZZ_CHECK(columns != nullptr);
    const auto parsed = platform::json::parse(reply);
    // One channel per object of the array, never more, and none from anything else.
    FUZZ_CHECK(columns->size() <= (parsed && parsed->is_array() ? parsed->size() : 0));
    for (const auto& column : *columns)
        FUZZ_CHECK(column != nullptr);
    return 0;
}
