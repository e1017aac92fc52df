#include "core/NewsListBO.h"

#include <algorithm>
#include <array>

#include "core/ArticleListReader.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/Text.h"

using platform::json::member;
using platform::json::textValue;

namespace {

// A server date-time such as 2016-03-08T09:30:12.347 becomes 2016-03-08 09:30:12:
// everything from the first "." is dropped and every "T" becomes a blank.
std::string rewriteTime(const nlohmann::json& value)
{
    std::string text = textValue(value);
    if (auto dot = text.find('.'); dot != std::string::npos) {
        text.erase(dot);
    }
    std::replace(text.begin(), text.end(), 'T', ' ');
    return text;
}

const nlohmann::json& nothing()
{
    static const nlohmann::json null;
    return null;
}

enum class Kind { Text, Picture, Time };

struct ArticleKey {
    std::string_view key;
    std::string NewsListVO::*field;
    Kind kind;
};

// The keys of an article object and the fields they fill. "ImgSrcs" fills the
// list of pictures and is handled apart.
constexpr std::array<ArticleKey, 18> kArticleKeys{{
    {"Id", &NewsListVO::newsID, Kind::Text},
    {"TypeValue", &NewsListVO::newsTypeValue, Kind::Text},
    {"ImgSrc", &NewsListVO::newsImgSrcUrl, Kind::Picture},
    {"Title", &NewsListVO::newsTitle, Kind::Text},
    {"Description", &NewsListVO::newsDescription, Kind::Text},
    {"Type", &NewsListVO::newsType, Kind::Text},
    {"Url", &NewsListVO::newsUrl, Kind::Text},
    {"Tag", &NewsListVO::newsTag, Kind::Picture},
    {"MediaType", &NewsListVO::newsMediaType, Kind::Text},
    {"CommentCount", &NewsListVO::newsCommentCount, Kind::Text},
    {"ZambiaCount", &NewsListVO::newsZambiaCount, Kind::Text},
    {"ParentClassName", &NewsListVO::newsParentClassName, Kind::Text},
    {"IsShowSummary", &NewsListVO::newsIsShowSummary, Kind::Text},
    {"PostDateTime", &NewsListVO::newsReleasTime, Kind::Time},
    {"IsShowPostDateTime", &NewsListVO::newsPostDateTime, Kind::Text},
    {"LiveStatus", &NewsListVO::newsLiveStatus, Kind::Text},
    {"ParNum", &NewsListVO::newsLiveParNum, Kind::Text},
    {"LiveStartTime", &NewsListVO::newsLiveStartTime, Kind::Time},
}};

} // namespace

NewsListBO::NewsListBO()
    : siteBaseUrl_(platform::Settings::value("CmsSiteBaseUrl"))
{
}

std::string NewsListBO::picture(const nlohmann::json& path) const
{
    // The prefix and the relative path are joined as they are: the server's
    // paths start where the prefix ends.
    return siteBaseUrl_ + textValue(path);
}

std::shared_ptr<NewsListVO> NewsListBO::emptyArticle() const
{
    auto article = std::make_shared<NewsListVO>();
    article->newsImgSrcUrl = siteBaseUrl_;
    article->newsTag = siteBaseUrl_;
    return article;
}

void NewsListBO::setArticleKey(NewsListVO& article, std::string_view key, const nlohmann::json& value) const
{
    if (value.is_null()) {
        return;
    }
    if (key == "ImgSrcs") {
        article.newsImgUrl.clear();
        for (std::string& piece : platform::text::split(textValue(value), ",")) {
            article.newsImgUrl.push_back(siteBaseUrl_ + piece);
        }
        return;
    }
    for (const ArticleKey& entry : kArticleKeys) {
        if (entry.key != key) {
            continue;
        }
        std::string& field = article.*entry.field;
        switch (entry.kind) {
        case Kind::Text: field = textValue(value); break;
        case Kind::Picture: field = picture(value); break;
        case Kind::Time: field = rewriteTime(value); break;
        }
        return;
    }
}

std::vector<std::shared_ptr<NewsListVO>> NewsListBO::getNewsDetailsData(const nlohmann::json& articles) const
{
    std::vector<std::shared_ptr<NewsListVO>> records;
    if (!articles.is_array()) {
        return records;
    }
    records.reserve(articles.size());
    for (const nlohmann::json& item : articles) {
        // An element that is not an article object would make an empty row.
        if (!item.is_object()) {
            continue;
        }
        auto article = emptyArticle();
        for (const auto& [key, value] : item.items()) {
            setArticleKey(*article, key, value);
        }
        records.push_back(std::move(article));
    }
    return records;
}

std::vector<std::shared_ptr<NewsListVO>> NewsListBO::listOfReply(std::string_view reply, std::string_view key) const
{
    // List replies are read straight into records, without building the whole
    // JSON value first: a page of articles is read about twice as fast.
    return ArticleListReader(*this, key).read(reply);
}

std::vector<std::shared_ptr<NewsListVO>> NewsListBO::getNewsArticleListData(std::string_view reply) const
{
    return listOfReply(reply, "ArticleList");
}

std::vector<std::shared_ptr<NewsListVO>> NewsListBO::getNewsTopArticleData(std::string_view reply) const
{
    return listOfReply(reply, "TopArticle");
}

std::vector<std::shared_ptr<NewsListVO>> NewsListBO::getCollectNewsArticleListData(const nlohmann::json& data) const
{
    return getNewsDetailsData(member(data, "ArticleList"));
}

std::shared_ptr<NewsListVO> NewsListBO::getNewsSubjectArticleData(std::string_view reply) const
{
    auto parsed = platform::json::parse(reply);
    const nlohmann::json& subject = parsed ? member(*parsed, "SubjectArticle") : nothing();
    auto vo = std::make_shared<NewsListVO>();
    vo->newsID = textValue(member(subject, "Id"));
    vo->newsImgSrcUrl = picture(member(subject, "BigImg"));
    vo->newsDescription = textValue(member(subject, "Description"));
    return vo;
}

std::shared_ptr<NewsListVO> NewsListBO::getAdNewsTopArticleData(std::string_view reply) const
{
    static constexpr std::string_view advertKeys[] = {
        "Id", "TypeValue", "ImgSrc", "Title", "Description", "Type", "Url", "Tag", "MediaType", "CommentCount",
        "ZambiaCount", "ParentClassName", "IsShowSummary", "PostDateTime", "IsShowPostDateTime"};
    auto parsed = platform::json::parse(reply);
    const nlohmann::json& item = parsed ? *parsed : nothing();
    auto vo = emptyArticle();
    for (std::string_view key : advertKeys) {
        setArticleKey(*vo, key, member(item, key));
    }
    vo->newsWaitMilliseconds = textValue(member(item, "WaitMilliseconds"));
    return vo;
}
