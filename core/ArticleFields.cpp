/*
 * Maps the keys of one article object onto NewsListVO fields through a fixed table of member
 * pointers, each tagged with how its value becomes text: kept as is, joined to the site prefix
 * read from the settings at construction, or rewritten as a date-time. A record starts from
 * emptyArticle, whose picture fields already hold the bare prefix, and then takes one
 * setArticleKey call per key. The comma-separated "ImgSrcs" list is split and prefixed outside the
 * table.
 */
#include "core/ArticleFields.h"

#include <algorithm>
#include <array>

#include "platform/foundation/Json.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/Text.h"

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

// Picks the conversion in setArticleKey: Text keeps textValue, Picture goes through picture(),
// Time goes through rewriteTime.
enum class Kind { Text, Picture, Time };

// One table row: the server key, a pointer to the string member it fills, and its conversion.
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

ArticleFields::ArticleFields()
    : siteBaseUrl_(platform::Settings::value("CmsSiteBaseUrl"))
{
}

std::string ArticleFields::picture(const nlohmann::json& path) const
{
    // The prefix and the relative path are joined as they are: the server's
    // paths start where the prefix ends.
    return siteBaseUrl_ + textValue(path);
}

std::shared_ptr<NewsListVO> ArticleFields::emptyArticle() const
{
    auto article = std::make_shared<NewsListVO>();
    // The prefix alone, so a reply without "ImgSrc" or "Tag" leaves these fields holding just the
    // site prefix.
    article->newsImgSrcUrl = siteBaseUrl_;
    article->newsTag = siteBaseUrl_;
    return article;
}

void ArticleFields::setArticleKey(NewsListVO& article, std::string_view key, const nlohmann::json& value) const
{
    // A null value leaves whatever the field held, so the prefix set by emptyArticle stays for a
    // null picture key.
    if (value.is_null()) {
        return;
    }
    // The list is cleared first, so a second "ImgSrcs" in the same object replaces the first; each
    // piece split at "," gets the prefix.
    if (key == "ImgSrcs") {
        article.newsImgUrl.clear();
        for (std::string& piece : platform::text::split(textValue(value), ",")) {
            article.newsImgUrl.push_back(siteBaseUrl_ + piece);
        }
        return;
    }
    // Linear search of the 18 rows; the first matching key wins, and a key not in the table falls
    // through and changes nothing.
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
