/*
 * Stores and checks read marks in the standard user defaults, keyed by the article id. Only a
 * non-empty id made of ASCII digits is used; any other id is neither marked nor ever reported as
 * read.
 */
#include "news/ArticleReadMarks.h"

#include <algorithm>

#include "platform/foundation/UserDefaults.h"

namespace {

bool isArticleId(std::string_view newsID)
{
    // "1234" passes; "", "12a" and "-5" do not.
    return !newsID.empty() && std::all_of(newsID.begin(), newsID.end(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

void ArticleReadMarks::mark(std::string_view newsID)
{
    if (isArticleId(newsID)) {
        platform::UserDefaults::standard().setBool(newsID, true);
    }
}

bool ArticleReadMarks::isRead(std::string_view newsID)
{
    return isArticleId(newsID) && !platform::UserDefaults::standard().object(newsID).is_null();
}
