#include "devserver/SampleFavourites.h"

#include <algorithm>
#include <mutex>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "devserver/DevServer.h"
#include "devserver/SampleAccounts.h"
#include "devserver/SampleReplies.h"
#include "platform/foundation/Json.h"

namespace devserver {

namespace {

// What the server keeps while it runs: the favourites as loaded, less those removed.
struct FavouriteStore {
    std::mutex mutex;
    bool loaded = false;
    nlohmann::json articles; // by kind
    nlohmann::json shops;
    nlohmann::json goods;
};

class Favourites {
public:
    Favourites(DevServer& server, std::filesystem::path folder, std::shared_ptr<SampleAccounts> accounts)
        : server_(server), folder_(std::move(folder)), accounts_(std::move(accounts))
    {
    }

    Reply articles(const RecordedRequest& request)
    {
        if (!signedIn(request))
            return ended();
        std::lock_guard lock(store_.mutex);
        load();
        const std::string kind = request.queryValue("TypeValue").value_or("");
        const auto& all = platform::json::member(store_.articles, kind);
        return sample::jsonReply({{"Code", 0},
                          {"Message", ""},
                          {"Data", {{"ArticleList", sample::slice(all.is_array() ? all : nlohmann::json::array(),
                                                                  request, "Page", "PageSize", 15)}}}});
    }

    Reply mallList(const RecordedRequest& request, nlohmann::json FavouriteStore::*list)
    {
        if (!signedIn(request))
            return ended();
        std::lock_guard lock(store_.mutex);
        load();
        return sample::jsonReply({{"Code", 0},
                          {"Message", ""},
                          {"Data", {{"Data", sample::slice(store_.*list, request, "Page", "PageSize", 15)}}}});
    }

    Reply remove(const RecordedRequest& request)
    {
        if (!signedIn(request))
            return sample::jsonReply({{"Result", 0}, {"Message", "登录已失效，请重新登录"}});
        std::lock_guard lock(store_.mutex);
        load();
        const std::string id = request.formValue("TypeIndex").value_or("");
        const std::string kind = request.formValue("TypeValue").value_or("");
        if (kind == "1")
            eraseById(store_.shops, "Idx", id);
        else if (kind == "2")
            eraseById(store_.goods, "SalesPromotion_Idx", id);
        else
            for (auto& [key, list] : store_.articles.items())
                eraseById(list, "Id", id);
        // The article pages take back favourites of any article, listed here or not.
        return sample::jsonReply({{"Result", 1}, {"Message", "操作成功"}});
    }

private:
    bool signedIn(const RecordedRequest& request) const
    {
        return accounts_->byToken(request.formValue("Token").value_or(request.queryValue("Token").value_or("")),
                                  server_.baseUrl())
            .has_value();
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

    void load()
    {
        if (store_.loaded)
            return;
        store_.loaded = true;
        store_.articles = sample::readJson(folder_ / "favourites" / "articles.json", server_.baseUrl());
        store_.shops = sample::readJson(folder_ / "favourites" / "shops.json", server_.baseUrl());
        store_.goods = sample::readJson(folder_ / "favourites" / "goods.json", server_.baseUrl());
        for (auto* list : {&store_.shops, &store_.goods})
            if (!list->is_array())
                *list = nlohmann::json::array();
    }

    DevServer& server_;
    std::filesystem::path folder_;
    std::shared_ptr<SampleAccounts> accounts_;
    FavouriteStore store_;
};

} // namespace

DevServer::Handler SampleFavourites::install(DevServer& server, const std::filesystem::path& folder,
                               std::shared_ptr<SampleAccounts> accounts)
{
    auto favourites = std::make_shared<Favourites>(server, folder, std::move(accounts));
    server.handle("GET", "/webapi/Article/QueryUserCollections",
                  [favourites](const RecordedRequest& request) { return favourites->articles(request); });
    server.handle("GET", "/api/Merchant/QueryFavoriteMerchants", [favourites](const RecordedRequest& request) {
        return favourites->mallList(request, &FavouriteStore::shops);
    });
    server.handle("GET", "/api/Merchant/QueryFavoriteProduct", [favourites](const RecordedRequest& request) {
        return favourites->mallList(request, &FavouriteStore::goods);
    });
    DevServer::Handler removal = [favourites](const RecordedRequest& request) { return favourites->remove(request); };
    server.handle("POST", "/webapi/Article/DeleteCollection", removal);
    return removal;
}

} // namespace devserver
