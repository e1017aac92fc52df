// The launch advert (one bare article object) and a topic list's banner.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/NewsListBO.h"
#include "fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view reply(reinterpret_cast<const char*>(data), size);
    const NewsListBO reader;
    const auto advert = reader.getAdNewsTopArticleData(reply);
    FUZZ_CHECK(advert && *advert == *reader.getAdNewsTopArticleData(reply));
    const auto banner = reader.getNewsSubjectArticleData(reply);
    FUZZ_CHECK(banner && *banner == *reader.getNewsSubjectArticleData(reply));
    return 0;
}
