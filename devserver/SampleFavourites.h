#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <memory>

#include "devserver/DevServer.h"

namespace devserver {

class Door;

// Each signed-in reader's favourites, kept under the reader of the session:
// a sample reader's are the articles of `favourites/articles.json` by kind
// ("Article/QueryUserCollections", "TypeValue" 4 for news and 710 for
// government items), the shops of `favourites/shops.json`
// ("Merchant/QueryFavoriteMerchants") and the goods of `favourites/goods.json`
// ("Merchant/QueryFavoriteProduct"), each paged by "Page" and "PageSize"; a
// registered reader has none. "Article/DeleteCollection" takes one of the
// reader's own favourites out by "TypeIndex" and "TypeValue" (1 a shop by its
// "Idx", 2 goods by their "SalesPromotion_Idx", any other an article by its
// "Id"), in memory only. "Article/PostCollection" adds one of the sample
// records to the reader's list of its kind (a shop by "TypeIndex" with
// "TypeValue" 1, goods with 2, an article of the lists with its own kind: 10
// among the government items, any other among the news), first, once. The
// profile's "CollectCount" counts them. A request without a reader's session
// token is refused with Code 40001 (an addition or removal with "Result" 0).
class SampleFavourites {
public:
    // The handlers of "Article/PostCollection" and "Article/DeleteCollection",
    // so that a route that shares them can hand them the favourites of other kinds.
    struct Handlers {
        DevServer::Handler addition;
        DevServer::Handler removal;
        // Whether the reader (by key) keeps the article (by id) among their favourites.
        std::function<bool(const std::string& user, const std::string& id)> holdsArticle;
    };
    static Handlers install(DevServer& server, const std::filesystem::path& folder,
                            std::shared_ptr<Door> door);
};

} // namespace devserver
