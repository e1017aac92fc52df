#pragma once

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

// The records of the sample folder that a reader's own records point at (a
// favourite, a comment's object), found by id; null for an id no sample file
// holds, which a reader can then not keep.
namespace devserver::sample {

// An article of the lists (`lists/`, its "ArticleList" or "TopArticle").
nlohmann::json listedArticle(const std::filesystem::path& folder, const std::string& id, const std::string& baseUrl);
// A shop of the mall search (`mall/shop-search.json`), as a favourite shop is listed.
nlohmann::json favouriteShop(const std::filesystem::path& folder, const std::string& id, const std::string& baseUrl);
// Goods of the mall (`mall/goods.json`), as favourite goods are listed.
nlohmann::json favouriteGoods(const std::filesystem::path& folder, const std::string& id, const std::string& baseUrl);
// An activity of the city's (`activities/city.json`), as a favourite activity is listed.
nlohmann::json cityActivity(const std::filesystem::path& folder, const std::string& id, const std::string& baseUrl);

} // namespace devserver::sample
