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
#include "devserver/SampleReplies.h"
#include "platform/foundation/Json.h"

namespace devserver {

namespace {

// One reader's favourites as the server keeps them while it runs: a sample
// reader's as loaded from the sample files, less those removed; a registered
// reader's start empty.
struct FavouriteLists {
    nlohmann::json articles = nlohmann::json::object(); // by kind
    nlohmann::json shops = nlohmann::json::array();
    nlohmann::json goods = nlohmann::json::array();
};

class Favourites {
public:
    Favourites(DevServer& server, std::filesystem::path folder, std::shared_ptr<Door> door)
        : server_(server), folder_(std::move(folder)), door_(std::move(door))
    {
    }

    Reply articles(const RecordedRequest& request)
    {
        const auto user = reader(request);
        if (!user)
            return ended();
        std::lock_guard lock(mutex_);
        const std::string kind = request.queryValue("TypeValue").value_or("");
        const auto& all = platform::json::member(listsOf(*user).articles, kind);
        return sample::jsonReply({{"Code", 0},
                          {"Message", ""},
                          {"Data", {{"ArticleList", sample::slice(all.is_array() ? all : nlohmann::json::array(),
                                                                  request, "Page", "PageSize", 15)}}}});
    }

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
        auto reader = door_->reader(request);
        return reader ? std::optional<std::string>(reader->key) : std::nullopt;
    }

    static Reply ended() { return sample::jsonReply({{"Code", 40001}, {"Message", "登录已失效，请重新登录"}, {"Data", nullptr}}); }

    static void eraseById(nlohmann::json& list, const char* key, const std::string& id)
    {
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
        auto [found, added] = byReader_.try_emplace(user);
        FavouriteLists& lists = found->second;
        if (!added || !door_->accounts().isSampleReader(user))
            return lists;
        const nlohmann::json articles = sample::readJson(folder_ / "favourites" / "articles.json", server_.baseUrl());
        if (articles.is_object())
            lists.articles = articles;
        for (auto [list, name] : {std::pair{&lists.shops, "shops.json"}, std::pair{&lists.goods, "goods.json"}}) {
            nlohmann::json loaded = sample::readJson(folder_ / "favourites" / name, server_.baseUrl());
            if (loaded.is_array())
                *list = std::move(loaded);
        }
        return lists;
    }

    DevServer& server_;
    std::filesystem::path folder_;
    std::shared_ptr<Door> door_;
    std::mutex mutex_;
    std::map<std::string, FavouriteLists> byReader_;
};

} // namespace

DevServer::Handler SampleFavourites::install(DevServer& server, const std::filesystem::path& folder,
                               std::shared_ptr<Door> door)
{
    auto favourites = std::make_shared<Favourites>(server, folder, std::move(door));
    server.handle("GET", "/webapi/Article/QueryUserCollections",
                  [favourites](const RecordedRequest& request) { return favourites->articles(request); });
    server.handle("GET", "/api/Merchant/QueryFavoriteMerchants", [favourites](const RecordedRequest& request) {
        return favourites->mallList(request, &FavouriteLists::shops);
    });
    server.handle("GET", "/api/Merchant/QueryFavoriteProduct", [favourites](const RecordedRequest& request) {
        return favourites->mallList(request, &FavouriteLists::goods);
    });
    DevServer::Handler removal = [favourites](const RecordedRequest& request) { return favourites->remove(request); };
    server.handle("POST", "/webapi/Article/DeleteCollection", removal);
    return removal;
}

} // namespace devserver
