#pragma once

// The kind of an object, sent as "TypeValue" by likes, favourites, share
// reports, comments and favourites queries, and carried by every article.
struct ContentTypeValue {
    static constexpr int None = 0;
    static constexpr int Shop = 1;
    static constexpr int Goods = 2;
    static constexpr int NewsArticle = 4;
    static constexpr int ServiceArticle = 7;
    static constexpr int GovWindowArticle = 10;
    static constexpr int Comment = 11;
    static constexpr int Activity = 12;
    static constexpr int Invitation = 14;
    static constexpr int NewsListVote = 15;
    // Only a favourites query asks for it: the government tab of the favourites.
    static constexpr int GovFavourites = 710;
};
