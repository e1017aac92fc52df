// The launch advert (one bare article object) and a topic list's banner.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/NewsListBO.h"
#include "fuzz/FuzzCheck.h"
#include "platform/foundation/Json.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view reply(reinterpret_cast<const char*>(data), size);
    const NewsListBO reader;
    const auto advert = reader.getAdNewsTopArticleData(reply);
    FUZZ_CHECK(advert && *advert == *reader.getAdNewsTopArticleData(reply));
    const auto banner = reader.getNewsSubjectArticleData(reply);
    FUZZ_CHECK(banner && *banner == *reader.getNewsSubjectArticleData(reply));
    // Neither is an article without the id the server gave it.
    const nlohmann::json parsed = platform::json::parse(reply).value_or(nullptr);
    FUZZ_CHECK(advert->newsID.empty() || platform::json::hasMember(parsed, "Id"));
    FUZZ_CHECK(banner->newsID.empty() ||
               platform::json::hasMember(platform::json::member(parsed, "SubjectArticle"), "Id"));
    return 0;
}
