#include "devserver/SampleMallRoutes.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "devserver/DevServer.h"
#include "devserver/RecordClock.h"
#include "devserver/Door.h"
#include "devserver/SampleAccounts.h"
#include "devserver/SampleData.h"
#include "devserver/SampleReplies.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Text.h"

namespace devserver {

namespace {

namespace json = platform::json;
namespace text = platform::text;

constexpr int kReviewPageSize = 20;

using sample::jsonReply;
using sample::readJson;

Reply notFound()
{
    Reply reply;
    reply.status = 404;
    reply.body = "not found";
    reply.contentType = "text/plain; charset=utf-8";
    return reply;
}

// The record of `list` whose `key` is `id`.
nlohmann::json recordWithId(const nlohmann::json& list, const char* key, long long id)
{
    if (list.is_array())
        for (const auto& entry : list)
            if (json::member(entry, key).is_number_integer() && json::member(entry, key).get<long long>() == id)
                return entry;
    return nullptr;
}

std::optional<long long> digitsOf(const std::optional<std::string>& value)
{
    if (!value || value->empty() || value->size() > 18 ||
        !std::all_of(value->begin(), value->end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    return std::stoll(*value);
}

// Fills the "${Name}" places of a page with the values given, HTML-escaped;
// names ending in "Encoded" take the value percent-encoded as one query value,
// and "GoodsLinks" is markup made here.
std::string fill(const std::string& page, const std::map<std::string, std::string>& values)
{
    std::map<std::string, std::string> filled;
    for (const auto& [name, value] : values)
        filled[name] = name == "GoodsLinks"          ? value
                       : name.ends_with("Encoded") ? text::escapeQueryValue(value)
                                                   : sample::htmlText(value);
    return sample::fillPage(page, filled);
}

std::map<std::string, std::string> shopValues(const nlohmann::json& shop)
{
    const std::string name = json::textValue(json::member(shop, "Name"));
    const std::string address = json::textValue(json::member(shop, "Address"));
    return {{"ShopId", json::textValue(json::member(shop, "Id"))},
            {"ShopName", name},
            {"ShopNameEncoded", name},
            {"ShopImage", json::textValue(json::member(shop, "Image"))},
            {"Telephone", json::textValue(json::member(shop, "Telephone"))},
            {"Longitude", json::textValue(json::member(shop, "Longitude"))},
            {"Latitude", json::textValue(json::member(shop, "Latitude"))},
            {"Address", address},
            {"AddressEncoded", address},
            {"Introduce", json::textValue(json::member(shop, "Introduce"))}};
}

Reply page(const std::filesystem::path& file, const std::string& baseUrl, const std::map<std::string, std::string>& values)
{
    auto content = SampleData::readText(file, baseUrl);
    if (!content)
        return notFound();
    Reply reply;
    reply.contentType = "text/html; charset=utf-8";
    reply.body = fill(*content, values);
    return reply;
}

// The goods page of one goods item with its shop's contacts.
Reply goodsPage(const std::filesystem::path& folder, const std::string& baseUrl, std::optional<long long> id)
{
    const nlohmann::json goods = id ? recordWithId(readJson(folder / "mall" / "goods.json", baseUrl), "ProductId", *id)
                                    : nlohmann::json(nullptr);
    if (!goods.is_object())
        return notFound();
    const nlohmann::json shop = recordWithId(readJson(folder / "mall" / "shops.json", baseUrl), "Id",
                                             json::member(goods, "MerchantIdx").is_number_integer()
                                                 ? json::member(goods, "MerchantIdx").get<long long>()
                                                 : -1);
    auto values = shopValues(shop);
    values["Id"] = std::to_string(*id);
    values["Title"] = json::textValue(json::member(goods, "Title"));
    values["Price"] = json::describe(json::member(goods, "PresentPrice"));
    values["Image"] = json::textValue(json::member(goods, "Image"));
    return page(folder / "mall" / "pages" / "goods.html", baseUrl, values);
}

// The shop page, with a goods link for each of its goods in the mall's list.
Reply shopPage(const std::filesystem::path& folder, const std::string& baseUrl, long long id)
{
    const nlohmann::json shop = recordWithId(readJson(folder / "mall" / "shops.json", baseUrl), "Id", id);
    if (!shop.is_object())
        return notFound();
    std::string links;
    const nlohmann::json goods = readJson(folder / "mall" / "goods.json", baseUrl);
    for (const auto& item : goods.is_array() ? goods : nlohmann::json::array()) {
        if (json::member(item, "MerchantIdx") != json::member(shop, "Id"))
            continue;
        const std::string goodsId = json::textValue(json::member(item, "ProductId"));
        const std::string title = json::textValue(json::member(item, "Title"));
        // The goods link names the goods page, its title, picture, price and
        // favourite flag, then its kind; the goods id is read from the page address.
        const std::string link = "quelmora://app.quelmora.local/GoodsDetail?Url=" + baseUrl +
                                 "/ui/Merchant/DetailRead/" + goodsId + "&Title=" + text::escapeQueryValue(title) +
                                 "&Image=" + text::escapeQueryValue(json::textValue(json::member(item, "Image"))) +
                                 "&Price=" + json::describe(json::member(item, "PresentPrice")) +
                                 "&IsCollect=" + json::describe(json::member(item, "IsCollect")) + "&Type=1";
        links += "<p><a href=\"" + sample::htmlText(link) + "\">" + sample::htmlText(title) + "</a></p>\n";
    }
    auto values = shopValues(shop);
    values["GoodsLinks"] = links;
    return page(folder / "mall" / "pages" / "shop.html", baseUrl, values);
}

Reply shopExtraPage(const std::filesystem::path& folder, const std::string& baseUrl, const RecordedRequest& request,
                    const char* file)
{
    auto id = digitsOf(request.queryValue("Id"));
    const nlohmann::json shop = id ? recordWithId(readJson(folder / "mall" / "shops.json", baseUrl), "Id", *id)
                                   : nlohmann::json(nullptr);
    if (!shop.is_object())
        return notFound();
    return page(folder / "mall" / "pages" / file, baseUrl, shopValues(shop));
}

// The reviews written while the server runs, by "Type-Id", newest first.
struct PostedReviews {
    std::mutex mutex;
    std::map<std::string, std::vector<nlohmann::json>> byObject;
};

std::optional<std::string> reviewKey(const RecordedRequest& request)
{
    auto type = request.queryValue("Type");
    auto id = digitsOf(request.queryValue("Id"));
    if (!id || !type || (*type != "1" && *type != "2"))
        return std::nullopt;
    return *type + "-" + std::to_string(*id);
}

Reply reviews(const std::filesystem::path& folder, const std::string& baseUrl, const RecordedRequest& request,
              PostedReviews& posted)
{
    nlohmann::json all = nlohmann::json::array();
    if (auto key = reviewKey(request)) {
        {
            std::lock_guard lock(posted.mutex);
            for (const auto& review : posted.byObject[*key])
                all.push_back(review);
        }
        const nlohmann::json sample = json::member(readJson(folder / "mall" / "comments.json", baseUrl), *key);
        if (sample.is_array())
            for (const auto& review : sample)
                all.push_back(review);
    }
    int pageIndex = json::intValue(request.queryValue("Page").value_or("1"));
    int size = json::intValue(request.queryValue("PageSize").value_or("20"));
    if (size < 1 || size > 100)
        size = kReviewPageSize;
    nlohmann::json items = nlohmann::json::array();
    if (pageIndex >= 1)
        for (auto i = static_cast<std::size_t>(pageIndex - 1) * static_cast<std::size_t>(size);
             i < all.size() && items.size() < static_cast<std::size_t>(size); ++i)
            items.push_back(all[i]);
    return jsonReply({{"Code", 0}, {"Message", ""}, {"Data", {{"Data", std::move(items)}}}});
}

// A review is signed by the reader of the session, whatever the form names;
// a goods review of one of the reader's used orders marks it commented.
Reply createReview(const RecordedRequest& request, const Door& door, PostedReviews& posted,
                   const SampleOrders::ReviewClaim& reviewed)
{
    auto user = door.reader(request);
    if (!user)
        return jsonReply({{"Code", 40001}, {"Message", "登录已失效，请重新登录"}, {"Data", nullptr}});
    auto key = reviewKey(request);
    int grade = json::intValue(request.formValue("Value").value_or("0"));
    if (!key || grade < 1 || grade > 5)
        return jsonReply({{"Code", 10001}, {"Message", "评论失败，请稍后再试"}, {"Data", nullptr}});
    // Goods are reviewed by who bought them: once for each used order.
    if (request.queryValue("Type") == "2"
        && !(reviewed && reviewed(user->key, request.queryValue("OrderId").value_or(""), key->substr(2))))
        return jsonReply({{"Code", 10002}, {"Message", "该订单不能评价"}, {"Data", nullptr}});
    nlohmann::json review = {{"UserName", json::member(user->profile, "User_Name")},
                             {"UserIdx", json::member(user->profile, "ID")},
                             {"Image", json::member(user->profile, "ImageUrl")},
                             {"Value", grade},
                             {"Expense", request.formValue("Expense").value_or("")},
                             {"PostDate", RecordClock::now()},
                             {"Detail", request.formValue("Detail").value_or("")}};
    std::lock_guard lock(posted.mutex);
    auto& list = posted.byObject[*key];
    list.insert(list.begin(), std::move(review));
    return jsonReply({{"Code", 0}, {"Message", "评论成功"}, {"Data", nullptr}});
}

std::vector<long long> idsOf(const nlohmann::json& list, const char* key)
{
    std::vector<long long> ids;
    if (list.is_array())
        for (const auto& entry : list)
            if (json::member(entry, key).is_number_integer())
                ids.push_back(json::member(entry, key).get<long long>());
    return ids;
}

} // namespace

void SampleMallRoutes::install(DevServer& server, const std::filesystem::path& folder,
                               std::shared_ptr<Door> door, SampleOrders::ReviewClaim reviewed)
{
    server.handle("GET", "/ui/Mall/Goods.html", [&server, folder](const RecordedRequest& request) {
        return goodsPage(folder, server.baseUrl(), digitsOf(request.queryValue("Id")));
    });
    // The pages under "Merchant/DetailRead/" are known by id, so each sample
    // shop and goods item gets its route; their content is read at each request.
    for (long long id : idsOf(readJson(folder / "mall" / "shops.json", ""), "Id"))
        server.handle("GET", "/ui/Merchant/DetailRead/" + std::to_string(id),
                      [&server, folder, id](const RecordedRequest&) { return shopPage(folder, server.baseUrl(), id); });
    for (long long id : idsOf(readJson(folder / "mall" / "goods.json", ""), "ProductId"))
        server.handle("GET", "/ui/Merchant/DetailRead/" + std::to_string(id),
                      [&server, folder, id](const RecordedRequest&) { return goodsPage(folder, server.baseUrl(), id); });
    server.handle("GET", "/ui/Merchant/MerchantIntroduce", [&server, folder](const RecordedRequest& request) {
        return shopExtraPage(folder, server.baseUrl(), request, "introduce.html");
    });
    server.handle("GET", "/ui/Merchant/ImageUrl", [&server, folder](const RecordedRequest& request) {
        return shopExtraPage(folder, server.baseUrl(), request, "images.html");
    });
    auto posted = std::make_shared<PostedReviews>();
    server.handle("GET", "/api/Merchant/QueryComments", [&server, folder, posted](const RecordedRequest& request) {
        return reviews(folder, server.baseUrl(), request, *posted);
    });
    server.handle("POST", "/api/Merchant/Comment/create",
                  [door, posted, reviewed](const RecordedRequest& request) {
                      return createReview(request, *door, *posted, reviewed);
                  });
}

} // namespace devserver
