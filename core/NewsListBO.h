#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/ArticleFields.h"
#include "core/NewsListVO.h"

// Turns the content web API's article replies into NewsListVO records, each
// article's keys read by ArticleFields (which holds the site prefix of picture
// paths, read from the settings when it is made); callers make one per reply.
// A reply of the wrong shape gives an empty list or a record with empty
// fields, never an error.
class NewsListBO {
public:
    // One record per article object of the array, in its order.
    std::vector<std::shared_ptr<NewsListVO>> getNewsDetailsData(const nlohmann::json& articles) const;
    // The records of a list reply's "ArticleList" and "TopArticle".
    std::vector<std::shared_ptr<NewsListVO>> getNewsArticleListData(std::string_view reply) const;
    std::vector<std::shared_ptr<NewsListVO>> getNewsTopArticleData(std::string_view reply) const;
    // The records of the "ArticleList" of a favourites reply's already parsed "Data".
    std::vector<std::shared_ptr<NewsListVO>> getCollectNewsArticleListData(const nlohmann::json& data) const;
    // A topic list's banner from "SubjectArticle": id, banner picture and caption only.
    std::shared_ptr<NewsListVO> getNewsSubjectArticleData(std::string_view reply) const;
    // The launch advert: one bare article object with "WaitMilliseconds".
    std::shared_ptr<NewsListVO> getAdNewsTopArticleData(std::string_view reply) const;

private:
    std::vector<std::shared_ptr<NewsListVO>> listOfReply(std::string_view reply, std::string_view key) const;

    ArticleFields fields_;
};
