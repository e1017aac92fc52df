/*
 * Keeps each reader's favourites in memory while the server runs and serves them through the
 * handlers that install registers. Favourites maps reader keys to FavouriteLists under one mutex.
 * listsOf creates a reader's entry on first use and, for a sample reader only, fills it from the
 * favourites/ files then, so later additions and removals stick for the run. Every handler first
 * finds the reader from the session token through the accounts: the lists answer Code 40001
 * without one, and add and remove answer Result 0. install also returns the add, remove and
 * article-lookup callables and feeds the profile's "CollectCount".
 */
#include "devserver/SampleFavourites.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "devserver/DevServer.h"
#include "devserver/Door.h"
#include "devserver/SampleAccounts.h"
#include "devserver/SampleRecords.h"
#include "devserver/SampleReplies.h"
#include "platform/foundation/Json.h"

namespace devserver {

namespace {

// One reader's favourites as the server keeps them while it runs: a sample
// reader's as loaded from the sample files, less those removed; a registered
// reader's start empty.
struct FavouriteLists {
    // Keys are the article kinds that add files under ("4", "710") or that the sample file holds,
    // each holding an array; a kind may map to a non-array, which the readers of this map skip.
    nlohmann::json articles = nlohmann::json::object(); // by kind
    nlohmann::json shops = nlohmann::json::array();
    nlohmann::json goods = nlohmann::json::array();
};

class Favourites {
public:
    Favourites(DevServer& server, std::filesystem::path folder, std::shared_ptr<SampleAccounts> accounts)
        : server_(server), folder_(std::move(folder)), accounts_(std::move(accounts))
    {
    }

    Reply articles(const RecordedRequest& request)
    {
        const auto user = reader(request);
        if (!user)
            return ended();
        std::lock_guard lock(mutex_);
        const std::string kind = request.queryValue("TypeValue").value_or("");
        // A kind the reader holds no array for pages as an empty list.
        const auto& all = platform::json::member(listsOf(*user).articles, kind);
        return sample::jsonReply({{"Code", 0},
                          {"Message", ""},
                          {"Data", {{"ArticleList", sample::slice(all.is_array() ? all : nlohmann::json::array(),
                                                                  request, "Page", "PageSize", 15)}}}});
    }

    // list points at the shops or goods member, so one method serves both mall lists.
    Reply mallList(const RecordedRequest& request, nlohmann::json FavouriteLists::*list)
    {
        const auto user = reader(request);
        if (!user)
            return ended();
        std::lock_guard lock(mutex_);
        return sample::jsonReply({{"Code", 0},
                          {"Message", ""},
                          {"Data", {{"Data", sample::slice(listsOf(*user).*list, request, "Page", "PageSize", 15)}}}});
    }

    // Adds a favourite of the reader's: a shop ("TypeValue" 1), goods (2) or an
    // article of the lists, government items (10) under "政务" (710) and any
    // other under "新闻" (4), first in its list, once however often it is
    // added. An object no sample file holds is refused; so is a kind nothing
    // lists (a comment, the invitation).
    Reply add(const RecordedRequest& request)
    {
        const auto user = reader(request);
        if (!user)
            return sample::jsonReply({{"Result", 0}, {"Message", "登录已失效，请重新登录"}});
        const std::string id = request.formValue("TypeIndex").value_or("");
        const std::string kind = request.formValue("TypeValue").value_or("");
        const std::string baseUrl = server_.baseUrl();
        nlohmann::json record;
        nlohmann::json FavouriteLists::*list = nullptr;
        // The field each kind's records are matched on when a re-add replaces them: "Idx" for
        // shops, "SalesPromotion_Idx" for goods, "Id" for articles.
        const char* idKey = "Id";
        std::string articleKind;
        if (kind == "1") {
            record = sample::favouriteShop(folder_, id, baseUrl);
            list = &FavouriteLists::shops;
            idKey = "Idx";
        } else if (kind == "2") {
            record = sample::favouriteGoods(folder_, id, baseUrl);
            list = &FavouriteLists::goods;
            idKey = "SalesPromotion_Idx";
        } else if (kind != "0" && kind != "11" && kind != "14") {
            record = sample::listedArticle(folder_, id, baseUrl);
            articleKind = kind == "10" ? "710" : "4";
        }
        // The record is looked up before the mutex is taken, so the lookup does not hold up other
        // requests.
        if (!record.is_object())
            return sample::jsonReply({{"Result", 0}, {"Message", "收藏失败，内容不存在"}});
        std::lock_guard lock(mutex_);
        FavouriteLists& mine = listsOf(*user);
        // operator[] creates a missing kind as null, hence the array check that follows.
        nlohmann::json& kept = list ? mine.*list : mine.articles[articleKind];
        if (!kept.is_array())
            kept = nlohmann::json::array();
        // Erasing before inserting keeps one copy and moves it to the front: with shops [A (Idx
        // 3), B (Idx 5)], adding 5 gives [B, A].
        eraseById(kept, idKey, id);
        kept.insert(kept.begin(), std::move(record));
        return sample::jsonReply({{"Result", 1}, {"Message", "操作成功"}});
    }

    // How many favourites of these kinds the reader keeps.
    long long count(const std::string& user)
    {
        std::lock_guard lock(mutex_);
        // Counting goes through listsOf, so asking the profile count of a sample reader not seen
        // yet loads that reader's files.
        FavouriteLists& mine = listsOf(user);
        std::size_t total = mine.shops.size() + mine.goods.size();
        for (const auto& [kind, list] : mine.articles.items())
            total += list.is_array() ? list.size() : 0;
        return static_cast<long long>(total);
    }

    // Whether the article is among the reader's favourites, of any kind.
    bool holdsArticle(const std::string& user, const std::string& id)
    {
        std::lock_guard lock(mutex_);
        // Only the "Id" field is compared, across every kind; non-array kinds are skipped.
        for (const auto& [kind, list] : listsOf(user).articles.items())
            for (const auto& item : list.is_array() ? list : nlohmann::json::array())
                if (platform::json::textValue(platform::json::member(item, "Id")) == id)
                    return true;
        return false;
    }

    // Takes one of the reader's own favourites out; another reader's stay.
    Reply remove(const RecordedRequest& request)
    {
        const auto user = reader(request);
        if (!user)
            return sample::jsonReply({{"Result", 0}, {"Message", "登录已失效，请重新登录"}});
        std::lock_guard lock(mutex_);
        FavouriteLists& mine = listsOf(*user);
        const std::string id = request.formValue("TypeIndex").value_or("");
        const std::string kind = request.formValue("TypeValue").value_or("");
        // Any kind other than 1 or 2 strips the id from every article kind; the reply reports
        // success even when nothing matched.
        if (kind == "1")
            eraseById(mine.shops, "Idx", id);
        else if (kind == "2")
            eraseById(mine.goods, "SalesPromotion_Idx", id);
        else
            for (auto& [key, list] : mine.articles.items())
                eraseById(list, "Id", id);
        // The article pages take back favourites of any article, listed here or not.
        return sample::jsonReply({{"Result", 1}, {"Message", "操作成功"}});
    }

private:
    std::optional<std::string> reader(const RecordedRequest& request) const
    {
        return accounts_->reader(Door::token(request));
    }

    static Reply ended() { return sample::jsonReply({{"Code", 40001}, {"Message", "登录已失效，请重新登录"}, {"Data", nullptr}}); }

    static void eraseById(nlohmann::json& list, const char* key, const std::string& id)
    {
        // An empty id removes nothing, so a request without "TypeIndex" cannot strip records whose
        // id reads as empty.
        if (!list.is_array() || id.empty())
            return;
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [key, &id](const auto& item) {
                                      return platform::json::textValue(platform::json::member(item, key)) == id;
                                  }),
                   list.end());
    }

    // The reader's lists, a sample reader's read from the files at the first
    // request, once the server knows its own address. The mutex is held.
    FavouriteLists& listsOf(const std::string& user)
    {
        // try_emplace adds only on first sight, so the sample files are read at most once per
        // reader and a registered reader's lists stay empty until something is added.
        auto [found, added] = byReader_.try_emplace(user);
        FavouriteLists& lists = found->second;
        if (!added || !accounts_->isSampleReader(user))
            return lists;
        const nlohmann::json articles = sample::readJson(folder_ / "favourites" / "articles.json", server_.baseUrl());
        if (articles.is_object())
            lists.articles = articles;
        // A missing or non-array shops or goods file leaves that list empty.
        for (auto [list, name] : {std::pair{&lists.shops, "shops.json"}, std::pair{&lists.goods, "goods.json"}}) {
            nlohmann::json loaded = sample::readJson(folder_ / "favourites" / name, server_.baseUrl());
            if (loaded.is_array())
                *list = std::move(loaded);
        }
        return lists;
    }

    DevServer& server_;
    std::filesystem::path folder_;
    std::shared_ptr<SampleAccounts> accounts_;
    std::mutex mutex_;
    std::map<std::string, FavouriteLists> byReader_;
};

} // namespace

SampleFavourites::Handlers SampleFavourites::install(DevServer& server, const std::filesystem::path& folder,
                                                     std::shared_ptr<Door> door)
{
    // The aliasing constructor points at the door's accounts while sharing the door's ownership,
    // so the accounts live as long as any holder of this pointer.
    std::shared_ptr<SampleAccounts> accounts(door, &door->accounts());
    SampleAccounts* readers = accounts.get();
    auto favourites = std::make_shared<Favourites>(server, folder, std::move(accounts));
    // The accounts hold the counter, and the favourites the accounts: the counter holds them weakly.
    readers->recordCounts().add("CollectCount", [weak = std::weak_ptr(favourites)](const std::string& user) {
        auto kept = weak.lock();
        return kept ? kept->count(user) : 0LL;
    });
    server.handle("GET", "/webapi/Article/QueryUserCollections",
                  [favourites](const RecordedRequest& request) { return favourites->articles(request); });
    server.handle("GET", "/api/Merchant/QueryFavoriteMerchants", [favourites](const RecordedRequest& request) {
        return favourites->mallList(request, &FavouriteLists::shops);
    });
    server.handle("GET", "/api/Merchant/QueryFavoriteProduct", [favourites](const RecordedRequest& request) {
        return favourites->mallList(request, &FavouriteLists::goods);
    });
    Handlers handlers;
    handlers.addition = [favourites](const RecordedRequest& request) { return favourites->add(request); };
    handlers.removal = [favourites](const RecordedRequest& request) { return favourites->remove(request); };
    handlers.holdsArticle = [favourites](const std::string& user, const std::string& id) {
        return favourites->holdsArticle(user, id);
    };
    // The same callables serve these routes and are returned, so callers can route other requests
    // to them.
    server.handle("POST", "/webapi/Article/PostCollection", handlers.addition);
    server.handle("POST", "/webapi/Article/DeleteCollection", handlers.removal);
    return handlers;
}

} // namespace devserver
