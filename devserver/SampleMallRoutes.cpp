/*
 * Serves the mall's HTML pages and its reviews from the sample folder's "mall/" files, reading
 * each file again at every request. Page handlers look a record up by id, turn its fields into
 * "${Name}" values (HTML-escaped, query-escaped or prebuilt markup) and fill a page template,
 * answering 404 when the record or the template is missing. Reviews posted while the server runs
 * live in one PostedReviews shared by the listing and creating handlers under its mutex; listing
 * pages them together with the sample reviews of the same "Type-Id" key. Creating a review checks
 * the session, the form and the reviewed object, claims the reader's order for goods, then copies
 * it to `ownComment`.
 */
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
#include "devserver/NewestFirst.h"
#include "devserver/SampleAccounts.h"
#include "devserver/SampleComments.h"
#include "devserver/SampleData.h"
#include "devserver/SampleReplies.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Text.h"

namespace devserver {

namespace {

namespace json = platform::json;
namespace text = platform::text;

// Default size of a reviews page when the request's "PageSize" is not usable.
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
    // Only integer members match, so a record whose id is the string "12" is never found for 12; a
    // list that is not an array, or has no match, yields null.
    if (list.is_array())
        for (const auto& entry : list)
            if (json::member(entry, key).is_number_integer() && json::member(entry, key).get<long long>() == id)
                return entry;
    return nullptr;
}

std::optional<long long> digitsOf(const std::optional<std::string>& value)
{
    // Only one to eighteen ASCII digits pass, so the std::stoll below can never overflow or throw;
    // signs and blanks are refused, while leading zeros are kept, so "0012" gives 12.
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
    // "GoodsLinks" is taken unescaped because shopPage has already HTML-escaped every part of that
    // markup.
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
    // Name and address appear twice: the plain entries are HTML-escaped by fill, and the "Encoded"
    // ones are percent-encoded for use inside a link.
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
    // A missing or unreadable template gives the same 404 as a missing record.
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
    // With no usable id the record is null, so the 404 below also guards the `*id` further down.
    const nlohmann::json goods = id ? recordWithId(readJson(folder / "mall" / "goods.json", baseUrl), "ProductId", *id)
                                    : nlohmann::json(nullptr);
    if (!goods.is_object())
        return notFound();
    // A non-integer "MerchantIdx" is looked up as -1; the shop need not be found, so the goods
    // page is still served with its shop values taken from a null record.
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
        // The goods and the shop are compared as JSON values, so an integer 3 matches an integer 3
        // but not the string "3".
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
        // The whole link is HTML-escaped again so it can sit inside the href attribute, while the
        // title and image inside it were percent-encoded first.
        links += "<p><a href=\"" + sample::htmlText(link) + "\">" + sample::htmlText(title) + "</a></p>\n";
    }
    auto values = shopValues(shop);
    values["GoodsLinks"] = links;
    return page(folder / "mall" / "pages" / "shop.html", baseUrl, values);
}

Reply shopExtraPage(const std::filesystem::path& folder, const std::string& baseUrl, const RecordedRequest& request,
                    const char* file)
{
    // Serves the introduction or photo wall template named by `file` for the shop in the "Id"
    // query; a bad id or an unknown shop gives 404.
    auto id = digitsOf(request.queryValue("Id"));
    const nlohmann::json shop = id ? recordWithId(readJson(folder / "mall" / "shops.json", baseUrl), "Id", *id)
                                   : nlohmann::json(nullptr);
    if (!shop.is_object())
        return notFound();
    return page(folder / "mall" / "pages" / file, baseUrl, shopValues(shop));
}

// The reviews written while the server runs, by "Type-Id".
struct PostedReviews {
    // Guards `byObject`; both review handlers share this one instance.
    std::mutex mutex;
    // Keyed as reviewKey makes it, such as "2-507"; an entry exists only once someone has posted a
    // review of that object.
    std::map<std::string, NewestFirst> byObject;
};

// What taking a review needs besides the request.
struct ReviewSetting {
    // Kept as a pointer so the create handler can read `baseUrl()` at each request; the server
    // must outlive the handler.
    DevServer* server;
    std::filesystem::path folder;
    std::shared_ptr<Door> door;
    SampleOrders::ReviewClaim reviewed;
    SampleComments::OwnComment ownComment;
};

std::optional<std::string> reviewKey(const RecordedRequest& request)
{
    auto type = request.queryValue("Type");
    auto id = digitsOf(request.queryValue("Id"));
    // Only "Type" 1 or 2 is accepted, and the id is normalised, so Type=2&Id=0507 and
    // Type=2&Id=507 share the key "2-507".
    if (!id || !type || (*type != "1" && *type != "2"))
        return std::nullopt;
    return *type + "-" + std::to_string(*id);
}

Reply reviews(const std::filesystem::path& folder, const std::string& baseUrl, const RecordedRequest& request,
              PostedReviews& posted)
{
    const sample::PageSpan span = sample::pageSpan(request, "Page", "PageSize", kReviewPageSize);
    nlohmann::json items = nlohmann::json::array();
    // A bad or missing key lists nothing, yet still answers Code 0 with an empty "Data".
    if (auto key = reviewKey(request)) {
        // The sample file is read before the lock is taken, so file reading never holds up other
        // review requests.
        const nlohmann::json samples = json::member(readJson(folder / "mall" / "comments.json", baseUrl), *key);
        // Looked up without adding: a list of ids nobody reviewed stays unkept.
        std::lock_guard lock(posted.mutex);
        const auto found = posted.byObject.find(*key);
        items = found == posted.byObject.end() ? sample::slice(samples, span) : found->second.page(span, samples);
    }
    return jsonReply({{"Code", 0}, {"Message", ""}, {"Data", {{"Data", std::move(items)}}}});
}

// What a review is of: the shop ("Type" 1) or the goods or voucher (2) of the
// sample files, its title and its page; null when there is none.
nlohmann::json reviewedObject(const std::filesystem::path& folder, const std::string& baseUrl, const std::string& type,
                              long long id)
{
    // Callers pass only "1" or "2", so every type other than "1" is looked up as goods first and
    // then as a voucher.
    if (type == "1") {
        const nlohmann::json shop = recordWithId(readJson(folder / "mall" / "shops.json", baseUrl), "Id", id);
        if (shop.is_object())
            return {{"Title", json::member(shop, "Name")}, {"Url", baseUrl + "/ui/Merchant/DetailRead/" + std::to_string(id)}};
    } else {
        const nlohmann::json goods = recordWithId(readJson(folder / "mall" / "goods.json", baseUrl), "ProductId", id);
        if (goods.is_object())
            return {{"Title", json::member(goods, "Title")}, {"Url", json::member(goods, "Url")}};
        // A voucher is goods an order buys too.
        const nlohmann::json voucher =
            json::member(readJson(folder / "orders" / "promotions.json", baseUrl), std::to_string(id));
        if (voucher.is_object())
            return {{"Title", json::member(voucher, "Title")}, {"Url", json::member(voucher, "Url")}};
    }
    return nullptr;
}

// A review is signed by the reader of the session, whatever the form names;
// a goods review of one of the reader's used orders marks it commented. It
// needs a text, and a shop or goods that exist; it joins the reader's "我的评论".
Reply createReview(const RecordedRequest& request, const ReviewSetting& setting, PostedReviews& posted)
{
    auto user = setting.door->reader(request);
    if (!user)
        return jsonReply({{"Code", 40001}, {"Message", "登录已失效，请重新登录"}, {"Data", nullptr}});
    auto key = reviewKey(request);
    // A missing "Value" reads as "0" and is refused, as is any grade outside 1 to 5.
    int grade = json::intValue(request.formValue("Value").value_or("0"));
    if (!key || grade < 1 || grade > 5)
        return jsonReply({{"Code", 10001}, {"Message", "评论失败，请稍后再试"}, {"Data", nullptr}});
    const std::string detail = request.formValue("Detail").value_or("");
    if (!plain::written(detail))
        return jsonReply({{"Code", 10001}, {"Message", "请填写评价内容"}, {"Data", nullptr}});
    // reviewKey guarantees the form "T-digits", so the first character is the type and everything
    // from index 2 is at most eighteen digits, which std::stoll can read.
    const std::string type = key->substr(0, 1);
    const std::string objectId = key->substr(2);
    const nlohmann::json object = reviewedObject(setting.folder, setting.server->baseUrl(), type, std::stoll(objectId));
    if (!object.is_object())
        return jsonReply({{"Code", 10001}, {"Message", "评价的商家或商品不存在"}, {"Data", nullptr}});
    // Goods are reviewed by who bought them: once for each used order.
    if (type == "2"
        && !(setting.reviewed && setting.reviewed(user->key, request.queryValue("OrderId").value_or(""), objectId)))
        return jsonReply({{"Code", 10002}, {"Message", "该订单不能评价"}, {"Data", nullptr}});
    const std::string now = RecordClock::now();
    const std::string expense = request.formValue("Expense").value_or("");
    // The name, id and picture come from the session's profile, never from the form, so a reader
    // cannot sign a review as someone else.
    nlohmann::json review = {{"UserName", json::member(user->profile, "User_Name")},
                             {"UserIdx", json::member(user->profile, "ID")},
                             {"Image", json::member(user->profile, "ImageUrl")},
                             {"Value", grade},
                             {"Expense", expense},
                             {"PostDate", now},
                             {"Detail", detail}};
    {
        // The lock covers only the insertion, so `ownComment` runs without holding it.
        std::lock_guard lock(posted.mutex);
        posted.byObject[*key].add(std::move(review));
    }
    // The reader's own copy stores the grade as text and adds the object's title and link, which
    // the posted review does not carry.
    if (setting.ownComment)
        setting.ownComment(user->key, {{"Image", json::member(user->profile, "ImageUrl")},
                                       {"Uid", json::member(user->profile, "User_Name")},
                                       {"Detail", detail},
                                       {"TableIndex", std::stoll(objectId)},
                                       {"TypeValue", std::stoi(type)},
                                       {"PostDate", now},
                                       {"Expense", expense},
                                       {"Value", std::to_string(grade)},
                                       {"Title", json::textValue(json::member(object, "Title"))},
                                       {"Url", json::textValue(json::member(object, "Url"))}});
    return jsonReply({{"Code", 0}, {"Message", "评论成功"}, {"Data", nullptr}});
}

std::vector<long long> idsOf(const nlohmann::json& list, const char* key)
{
    // Entries whose key is not an integer are skipped, matching what recordWithId can find.
    std::vector<long long> ids;
    if (list.is_array())
        for (const auto& entry : list)
            if (json::member(entry, key).is_number_integer())
                ids.push_back(json::member(entry, key).get<long long>());
    return ids;
}

} // namespace

void SampleMallRoutes::install(DevServer& server, const std::filesystem::path& folder,
                               std::shared_ptr<Door> door, SampleOrders::ReviewClaim reviewed,
                               SampleComments::OwnComment ownComment)
{
    // The "Id" query is validated by digitsOf, so a malformed id gets the 404 rather than an
    // exception.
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
    // One store for both review handlers, kept alive by their lambdas for as long as the server
    // holds them.
    auto posted = std::make_shared<PostedReviews>();
    server.handle("GET", "/api/Merchant/QueryComments", [&server, folder, posted](const RecordedRequest& request) {
        return reviews(folder, server.baseUrl(), request, *posted);
    });
    // `door`, `reviewed` and `ownComment` are moved into the create handler's setting, so
    // `install` takes over the caller's copies.
    server.handle("POST", "/api/Merchant/Comment/create",
                  [setting = ReviewSetting{&server, folder, std::move(door), std::move(reviewed), std::move(ownComment)},
                   posted](const RecordedRequest& request) { return createReview(request, setting, *posted); });
}

} // namespace devserver
