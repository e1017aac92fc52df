// The favourites' list replies: the articles of "Data"."ArticleList" and the
// shops and goods of "Data"."Data", with the values their rows read.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/NewsListBO.h"
#include "fuzz/FuzzCheck.h"
#include "mall/DuzedudaZozaSearchShopsListModel.h"
#include "platform/foundation/Json.h"
#include "user/MyShopsListBO.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    // A reply that fails to parse becomes null rather than ending the run, so every reader below
    // still runs on it.
    const nlohmann::json reply = platform::json::parse(input).value_or(nullptr);
    const auto& replyData = platform::json::member(reply, "Data");
    (void)NewsListBO().getCollectNewsArticleListData(replyData);

    const auto& list = platform::json::member(replyData, "Data");
    const auto shops = MyShopsListBO::getMyShopsListData(list);
    // Shops and goods are read from the same list, so both readers must keep or drop the same
    // elements.
    const auto goods = MyShopsListBO::getMyGoodsListData(list);
    FUZZ_CHECK(shops.size() == goods.size());
    // At most one record per element, none unless the list is an array: an array of 3 gives at
    // most 3.
    FUZZ_CHECK(shops.size() <= (list.is_array() ? list.size() : 0));
    // Results are discarded; reading each field as a row would only has to finish without a crash
    // or sanitizer error.
    for (const auto& shop : shops) {
        (void)platform::json::intValue(shop->Grade);
        (void)platform::json::textValue(shop->ImageIco);
        (void)platform::json::textValue(shop->Distance);
    }
    return 0;
}
