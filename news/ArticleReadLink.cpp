/*
 * Builds, recognizes and reads the page server's article-read links. matches compares a parsed
 * link against the parsed CmsUiBaseUrl. read splits a link into its page address, its id and its
 * query values, and fills a NewsListVO from them. articleReadValuesOf is shared by read and
 * valueCount, so both see the values in the same order.
 */
#include "news/ArticleReadLink.h"

#include <vector>

#include "core/NewsListVO.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/Text.h"
#include "platform/net/Url.h"

namespace text = platform::text;

namespace {
constexpr const char* kPath = "/Article/ArticleRead/";
}

std::string ArticleReadLink::prefix() { return platform::Settings::value("CmsUiBaseUrl") + kPath; }

bool ArticleReadLink::matches(const std::string& link)
{
    auto base = platform::Url::parse(platform::Settings::value("CmsUiBaseUrl"));
    auto url = platform::Url::parse(link);
    // A link that does not parse, is not a web link, or carries user info never matches.
    if (!base || !url || !url->isWeb() || url->hasUserInfo())
        return false;
    return url->scheme() == base->scheme() && url->host() == base->host() && url->port() == base->port() &&
           text::startsWith(url->path(), base->path() + kPath);
}

namespace {

// The link's values by position: of the text after its last "?", the pieces
// between the "&", each the percent-decoded text after its last "=".
std::vector<std::string> articleReadValuesOf(const std::string& link)
{
    std::vector<std::string> values;
    // Only the text after the last "?" is read. For "a?x=1&y=b%20c" the values are "1" and "b c".
    if (std::size_t query = link.rfind('?'); query != std::string::npos) {
        for (const std::string& piece : text::split(link.substr(query + 1), "&")) {
            std::size_t equals = piece.rfind('=');
            // A piece without "=" counts whole, and "k=v=w" yields "w".
            std::string value = equals == std::string::npos ? piece : piece.substr(equals + 1);
            // A value that fails to decode is kept as it stands.
            values.push_back(text::percentDecode(value).value_or(value));
        }
    }
    return values;
}

} // namespace

std::size_t ArticleReadLink::valueCount(const std::string& link) { return articleReadValuesOf(link).size(); }

std::shared_ptr<NewsListVO> ArticleReadLink::read(const std::string& link)
{
    auto record = std::make_shared<NewsListVO>();
    // The page address keeps nothing from the first "?" on; a link without "?" is kept whole.
    record->newsUrl = link.substr(0, link.find('?'));
    // The last "ArticleRead/" marks the id, which runs up to the next "?" or to the end of the
    // link.
    std::size_t id = link.rfind("ArticleRead/");
    if (id != std::string::npos) {
        std::string rest = link.substr(id + std::string("ArticleRead/").size());
        record->newsID = rest.substr(0, rest.find('?'));
    }
    const std::vector<std::string> values = articleReadValuesOf(link);
    auto at = [&values](std::size_t i) { return i < values.size() ? values[i] : std::string(); };
    record->newsTypeValue = at(0);
    record->newsMediaType = at(1);
    // The picture is set only when a third value exists, so a missing value leaves it empty rather
    // than the bare site base.
    if (values.size() > 2)
        record->newsImgSrcUrl = platform::Settings::value("CmsSiteBaseUrl") + values[2];
    record->newsTitle = at(3);
    record->newsDescription = at(4);
    record->newsCommentCount = at(7);
    record->newsZambiaCount = at(8);
    // newsType is the media type, and ArticleRowRoute's special-topic test reads it.
    record->newsType = record->newsMediaType;
    return record;
}
