#pragma once

#include <filesystem>
#include <memory>

#include "devserver/DevServer.h"

namespace devserver {

class SampleAccounts;

// The signed-in reader's favourites: the articles of `favourites/articles.json`
// by kind ("Article/QueryUserCollections", "TypeValue" 4 for news and 710 for
// government items), the shops of `favourites/shops.json`
// ("Merchant/QueryFavoriteMerchants") and the goods of `favourites/goods.json`
// ("Merchant/QueryFavoriteProduct"), each paged by "Page" and "PageSize".
// "Article/DeleteCollection" takes a favourite out by "TypeIndex" and
// "TypeValue" (1 a shop, 2 goods, any other an article), in memory only. A
// request without a reader's session token is refused with Code 40001.
class SampleFavourites {
public:
    // Gives back the removal handler, so that a route that shares
    // "Article/DeleteCollection" can hand it the favourites of other kinds.
    static DevServer::Handler install(DevServer& server, const std::filesystem::path& folder,
                        std::shared_ptr<SampleAccounts> accounts);
};

} // namespace devserver
