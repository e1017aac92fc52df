/*
 * Turns server replies into ComListVO objects. The text entry points parse first, then read the
 * "Data" array through commentsOf. getMyComListData reads an array that is already parsed, using a
 * different key set. Every field except the like count is kept as text through commentText.
 */
#include "news/ComListBO.h"

#include "platform/foundation/Json.h"

namespace json = platform::json;

namespace {

std::string commentText(const nlohmann::json& item, const char* key) { return json::textValue(json::member(item, key)); }

} // namespace

std::vector<std::shared_ptr<ComListVO>> ComListBO::getComListData(std::string_view reply)
{
    auto parsed = json::parse(reply);
    // Text that does not parse gives an empty list. Unlike pageOf, this does not mark the reply as
    // unreadable.
    return parsed ? commentsOf(*parsed) : std::vector<std::shared_ptr<ComListVO>>{};
}

ListPage<ComListVO> ComListBO::pageOf(std::string_view reply)
{
    auto parsed = json::parse(reply);
    // Only a reply that fails to parse or is not an object counts as unreadable. An object without
    // a "Data" array gives an empty page instead.
    if (!parsed || !parsed->is_object())
        return ListPage<ComListVO>::unreadable();
    return ListPage<ComListVO>::of(commentsOf(*parsed));
}

std::vector<std::shared_ptr<ComListVO>> ComListBO::commentsOf(const nlohmann::json& reply)
{
    std::vector<std::shared_ptr<ComListVO>> comments;
    const nlohmann::json& data = json::member(reply, "Data");
    // A missing or non-array "Data" member gives no comments.
    if (!data.is_array())
        return comments;
    for (const auto& item : data) {
        // Each array element yields one comment, whatever its shape, so the count always matches
        // the array's length.
        auto comment = std::make_shared<ComListVO>();
        comment->ComIdx = commentText(item, "Idx");
        comment->ComTypeIndex = commentText(item, "TypeIndex");
        comment->ComTypeValue = commentText(item, "TypeValue");
        comment->ComUserUrl = commentText(item, "HeadImg");
        comment->ComUserName = commentText(item, "UserName");
        comment->ComDetail = commentText(item, "Detail");
        comment->ComPostDate = commentText(item, "PostDate");
        comment->ComCount = commentText(item, "CommentCount");
        // ZambiaCount is read as a number, unlike the rest; the cell shows it through
        // std::to_string.
        comment->ComZambiaCount = json::intValue(json::member(item, "ZambiaCount"));
        comment->ComArticleTitle = commentText(item, "ArticleTitle");
        comments.push_back(std::move(comment));
    }
    return comments;
}

std::vector<std::shared_ptr<ComListVO>> ComListBO::getMyComListData(const nlohmann::json& array)
{
    std::vector<std::shared_ptr<ComListVO>> comments;
    if (!array.is_array())
        return comments;
    for (const auto& item : array) {
        auto comment = std::make_shared<ComListVO>();
        // The account server's keys differ from the content server's: "idx", "Uid" for the name,
        // "TableIndex" for the type index. The two count fields are never set here.
        comment->ComIdx = commentText(item, "idx");
        comment->ComUserUrl = commentText(item, "Image");
        comment->ComUserName = commentText(item, "Uid");
        comment->ComDetail = commentText(item, "Detail");
        comment->ComTypeIndex = commentText(item, "TableIndex");
        comment->ComTypeValue = commentText(item, "TypeValue");
        comment->ComPostDate = commentText(item, "PostDate");
        comment->ComExpense = commentText(item, "Expense");
        comment->ComValue = commentText(item, "Value");
        comment->ComArticleTitle = commentText(item, "Title");
        comment->ComUrl = commentText(item, "Url");
        comments.push_back(std::move(comment));
    }
    return comments;
}

// With no "T", find gives npos and substr keeps the whole text. For example, "dayTtime" gives
// "day".
std::string ComListBO::dayOf(const std::string& postDate) { return postDate.substr(0, postDate.find('T')); }
