/*
 * Turns article replies into NewsListVO records. List replies are handed with fields_ to
 * ArticleListReader, which reads from the text. Favourites walk an already parsed array. The
 * banner and advert parse the whole reply first. A reply that does not parse falls back on a
 * shared null value, so the same member lookups run and the record still comes back.
 */
#include "core/NewsListBO.h"

#include "core/ArticleListReader.h"
#include "platform/foundation/Json.h"

using platform::json::member;
using platform::json::textValue;

namespace {

// Static so that a reference to it stays valid after the call. It stands in for a reply that did
// not parse.
const nlohmann::json& nothing()
{
    static const nlohmann::json null;
    return null;
}

} // namespace

std::vector<std::shared_ptr<NewsListVO>> NewsListBO::getNewsDetailsData(const nlohmann::json& articles) const
{
    std::vector<std::shared_ptr<NewsListVO>> records;
    // A null, object or missing value gives no records rather than an error.
    if (!articles.is_array()) {
        return records;
    }
    records.reserve(articles.size());
    for (const nlohmann::json& item : articles) {
        // An element that is not an article object would make an empty row.
        if (!item.is_object()) {
            continue;
        }
        // Each record starts as the empty article, and every key of the object is offered to
        // setArticleKey. Which keys fill which fields is decided in ArticleFields.
        auto article = fields_.emptyArticle();
        for (const auto& [key, value] : item.items()) {
            fields_.setArticleKey(*article, key, value);
        }
        records.push_back(std::move(article));
    }
    return records;
}

std::vector<std::shared_ptr<NewsListVO>> NewsListBO::listOfReply(std::string_view reply, std::string_view key) const
{
    // List replies are read straight into records, without building the whole
    // JSON value first: a page of articles is read about a tenth faster, in
    // about the time a bare parse of its text takes (bench/NewsListParseBench.cpp).
    return ArticleListReader(fields_, key).read(reply);
}

std::vector<std::shared_ptr<NewsListVO>> NewsListBO::getNewsArticleListData(std::string_view reply) const
{
    // The key names the array of the reply that is read into records.
    return listOfReply(reply, "ArticleList");
}

std::vector<std::shared_ptr<NewsListVO>> NewsListBO::getNewsTopArticleData(std::string_view reply) const
{
    return listOfReply(reply, "TopArticle");
}

std::vector<std::shared_ptr<NewsListVO>> NewsListBO::getCollectNewsArticleListData(const nlohmann::json& data) const
{
    // A favourites reply without "ArticleList" gives no records, as getNewsDetailsData takes only
    // an array.
    return getNewsDetailsData(member(data, "ArticleList"));
}

std::shared_ptr<NewsListVO> NewsListBO::getNewsSubjectArticleData(std::string_view reply) const
{
    auto parsed = platform::json::parse(reply);
    const nlohmann::json& subject = parsed ? member(*parsed, "SubjectArticle") : nothing();
    auto vo = std::make_shared<NewsListVO>();
    vo->newsID = textValue(member(subject, "Id"));
    // Goes through fields_ rather than textValue so the banner path gets the site prefix like any
    // other picture.
    vo->newsImgSrcUrl = fields_.picture(member(subject, "BigImg"));
    vo->newsDescription = textValue(member(subject, "Description"));
    return vo;
}

std::shared_ptr<NewsListVO> NewsListBO::getAdNewsTopArticleData(std::string_view reply) const
{
    // The advert is one bare object, so its keys are listed here. Each key is offered to
    // setArticleKey even when the reply lacks it.
    static constexpr std::string_view advertKeys[] = {
        "Id", "TypeValue", "ImgSrc", "Title", "Description", "Type", "Url", "Tag", "MediaType", "CommentCount",
        "ZambiaCount", "ParentClassName", "IsShowSummary", "PostDateTime", "IsShowPostDateTime"};
    auto parsed = platform::json::parse(reply);
    const nlohmann::json& item = parsed ? *parsed : nothing();
    auto vo = fields_.emptyArticle();
    for (std::string_view key : advertKeys) {
        fields_.setArticleKey(*vo, key, member(item, key));
    }
    // Set after the loop, as it is not among the keys setArticleKey is given.
    vo->newsWaitMilliseconds = textValue(member(item, "WaitMilliseconds"));
    return vo;
}
