// The newspaper record with its version list, which the update offer reads.
#include <any>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "core/ConnectionManager.h"
#include "core/NewsPaperInfoBean.h"
#include "fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view reply(reinterpret_cast<const char*>(data), size);
    const ParseResultBean result = ConnectionManager::parseNewspaperInfo(reply);
    const auto* info = std::any_cast<std::shared_ptr<NewsPaperInfoBean>>(&result.resultData);
    FUZZ_CHECK(info && *info);
    for (const auto& version : (*info)->verList)
        FUZZ_CHECK(version != nullptr);
    return 0;
}
