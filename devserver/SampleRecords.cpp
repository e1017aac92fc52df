/*
 * Finds the sample record that a reader's own record points at by its id. Each finder reads one
 * sample file, or for articles every file of `lists/`, and scans it with recordOfList. It returns
 * a copy of the first matching item, or null when nothing matches. favouriteShop removes two
 * members from the shop before returning it, and favouriteGoods builds a new record from the
 * goods.
 */
#include "devserver/SampleRecords.h"

#include <system_error>

#include "devserver/SampleReplies.h"
#include "platform/foundation/Json.h"

namespace devserver::sample {

namespace {

// The first item whose `key` member, as text, equals `id`. An empty id or a value that is not an
// array gives null rather than matching an item without that member.
nlohmann::json recordOfList(const nlohmann::json& list, const char* key, const std::string& id)
{
    if (id.empty() || !list.is_array())
        return nullptr;
    for (const auto& item : list)
        if (platform::json::textValue(platform::json::member(item, key)) == id)
            return item;
    return nullptr;
}

} // namespace

nlohmann::json listedArticle(const std::filesystem::path& folder, const std::string& id, const std::string& baseUrl)
{
    // A missing `lists` folder sets `error`, and the loop then runs zero times, so the result is
    // null rather than an exception.
    std::error_code error;
    // The order of the directory's entries is unspecified, so when two list files hold the same
    // id, either one may be returned.
    for (const auto& entry : std::filesystem::directory_iterator(folder / "lists", error)) {
        const nlohmann::json list = readJson(entry.path(), baseUrl);
        // Each file is searched in its "ArticleList" first, then in its "TopArticle".
        for (const char* key : {"ArticleList", "TopArticle"}) {
            nlohmann::json found = recordOfList(platform::json::member(list, key), "Id", id);
            if (!found.is_null())
                return found;
        }
    }
    return nullptr;
}

nlohmann::json favouriteShop(const std::filesystem::path& folder, const std::string& id, const std::string& baseUrl)
{
    nlohmann::json shop = recordOfList(readJson(folder / "mall" / "shop-search.json", baseUrl), "Idx", id);
    // A shop that is not found is null, so only an object found in the list has its members
    // erased.
    if (shop.is_object()) {
        shop.erase("ClassifyIdx");
        shop.erase("IsCollect");
    }
    return shop;
}

nlohmann::json favouriteGoods(const std::filesystem::path& folder, const std::string& id, const std::string& baseUrl)
{
    const nlohmann::json goods = recordOfList(readJson(folder / "mall" / "goods.json", baseUrl), "ProductId", id);
    if (!goods.is_object())
        return nullptr;
    using platform::json::member;
    // The link is built from the requested id, which equals the goods' "ProductId" as text, for
    // example `baseUrl` + "/ui/Merchant/DetailRead/7?Type=2".
    return {{"SalesPromotion_Idx", member(goods, "ProductId")},
            {"Title", member(goods, "Title")},
            {"Image", member(goods, "Image")},
            {"PresentPrice", member(goods, "PresentPrice")},
            {"Url", baseUrl + "/ui/Merchant/DetailRead/" + id + "?Type=2"}};
}

nlohmann::json cityActivity(const std::filesystem::path& folder, const std::string& id, const std::string& baseUrl)
{
    return recordOfList(readJson(folder / "activities" / "city.json", baseUrl), "ActivityID", id);
}

} // namespace devserver::sample
