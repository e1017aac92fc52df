#include "news/ComListBO.h"

#include "platform/foundation/Json.h"

namespace json = platform::json;

namespace {

std::string text(const nlohmann::json& item, const char* key) { return json::textValue(json::member(item, key)); }

} // namespace

std::vector<std::shared_ptr<ComListVO>> ComListBO::getComListData(std::string_view reply)
{
    std::vector<std::shared_ptr<ComListVO>> comments;
    auto parsed = json::parse(reply);
    if (!parsed)
        return comments;
    const nlohmann::json& data = json::member(*parsed, "Data");
    if (!data.is_array())
        return comments;
    for (const auto& item : data) {
        auto comment = std::make_shared<ComListVO>();
        comment->ComIdx = text(item, "Idx");
        comment->ComTypeIndex = text(item, "TypeIndex");
        comment->ComTypeValue = text(item, "TypeValue");
        comment->ComUserUrl = text(item, "HeadImg");
        comment->ComUserName = text(item, "UserName");
        comment->ComDetail = text(item, "Detail");
        comment->ComPostDate = text(item, "PostDate");
        comment->ComCount = text(item, "CommentCount");
        comment->ComZambiaCount = json::intValue(json::member(item, "ZambiaCount"));
        comment->ComArticleTitle = text(item, "ArticleTitle");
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
        comment->ComIdx = text(item, "idx");
        comment->ComUserUrl = text(item, "Image");
        comment->ComUserName = text(item, "Uid");
        comment->ComDetail = text(item, "Detail");
        comment->ComTypeIndex = text(item, "TableIndex");
        comment->ComTypeValue = text(item, "TypeValue");
        comment->ComPostDate = text(item, "PostDate");
        comment->ComExpense = text(item, "Expense");
        comment->ComValue = text(item, "Value");
        comment->ComArticleTitle = text(item, "Title");
        comment->ComUrl = text(item, "Url");
        comments.push_back(std::move(comment));
    }
    return comments;
}

std::string ComListBO::dayOf(const std::string& postDate) { return postDate.substr(0, postDate.find('T')); }
