// An article list reply ("ArticleList" and "TopArticle" of a channel's page),
// read as the news lists read it: straight from the text, without building the
// JSON value. The records must be those of the parsed value, read the slower way.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/NewsListBO.h"
#include "fuzz/ArticleRecords.h"
#include "fuzz/FuzzCheck.h"
#include "platform/foundation/Json.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view reply(reinterpret_cast<const char*>(data), size);
    const NewsListBO reader;
    const auto articles = reader.getNewsArticleListData(reply);
    const auto top = reader.getNewsTopArticleData(reply);
    FUZZ_CHECK(sameRecords(articles, reader.getNewsArticleListData(reply)));

    const auto parsed = platform::json::parse(reply);
    if (parsed && parsed->is_object()) {
        FUZZ_CHECK(sameRecords(articles, reader.getNewsDetailsData(platform::json::member(*parsed, "ArticleList"))));
        FUZZ_CHECK(sameRecords(top, reader.getNewsDetailsData(platform::json::member(*parsed, "TopArticle"))));
        // A favourites reply carries the same list under its "Data".
        (void)reader.getCollectNewsArticleListData(*parsed);
    } else if (!parsed) {
        FUZZ_CHECK(articles.empty() && top.empty());
    }
    return 0;
}
