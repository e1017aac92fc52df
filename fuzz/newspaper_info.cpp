// The newspaper record with its version list, which the update offer reads.
#include <algorithm>
#include <any>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "core/ConnectionManager.h"
#include "core/NewsPaperInfoBean.h"
#include "fuzz/FuzzCheck.h"
#include "platform/foundation/Json.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view reply(reinterpret_cast<const char*>(data), size);
    const ParseResultBean result = ConnectionManager::parseNewspaperInfo(reply);
    const auto* info = std::any_cast<std::shared_ptr<NewsPaperInfoBean>>(&result.resultData);
    FUZZ_CHECK(info && *info);
    for (const auto& version : (*info)->verList)
        FUZZ_CHECK(version != nullptr);
    // One version for each object of the reply's "VerList", and none from
    // anything else: an update is offered only from a version the server named.
    const nlohmann::json site = platform::json::parse(reply).value_or(nullptr);
    const nlohmann::json& versions = platform::json::member(site, "VerList");
    const auto named = versions.is_array()
                           ? std::count_if(versions.begin(), versions.end(), [](const auto& v) { return v.is_object(); })
                           : 0;
    FUZZ_CHECK(static_cast<std::ptrdiff_t>((*info)->verList.size()) == named);
    return 0;
}
