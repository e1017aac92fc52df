/*
 * Turns a hot-words reply into plain texts, and stands in placeholder words for a record that was
 * never given any.
 */
#include "mall/HotSearchTModel.h"

#include "platform/foundation/Json.h"

std::vector<std::string> HotSearchTModel::dataArray() const
{
    // Only an unset list gives the placeholders; a list set empty stays empty.
    if (!dataArray_)
        return std::vector<std::string>(5, "热门搜索");
    return *dataArray_;
}

std::vector<std::string> HotSearchTModel::wordsOf(const nlohmann::json& reply)
{
    std::vector<std::string> words;
    const nlohmann::json& list = platform::json::member(platform::json::member(reply, "Data"), "Data");
    // An inner "Data" that is no array gives no words at all.
    if (!list.is_array())
        return words;
    for (const auto& entry : list) {
        const nlohmann::json& name = platform::json::member(entry, "SearchName");
        if (name.is_string())
            words.push_back(name.get<std::string>());
    }
    return words;
}
