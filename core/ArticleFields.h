#pragma once

#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/NewsListVO.h"

// Fills a NewsListVO from the keys of one article object of the content web
// API. It holds only the site prefix of picture paths, read from the settings
// when it is made. Both readers of article replies use it: NewsListBO for
// parsed values and ArticleListReader for reply text read as it streams.
class ArticleFields {
public:
    ArticleFields();

    // A new record before any key is read: the picture paths are treated as empty.
    std::shared_ptr<NewsListVO> emptyArticle() const;
    // Reads one key of an article object into the record; unknown keys, null
    // values and "WaitMilliseconds" (which only the advert reads) change nothing.
    void setArticleKey(NewsListVO& article, std::string_view key, const nlohmann::json& value) const;
    // A picture's address: the site prefix followed by the server's relative path.
    std::string picture(const nlohmann::json& path) const;

private:
    std::string siteBaseUrl_;
};
