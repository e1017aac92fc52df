#pragma once

#include <nlohmann/json.hpp>

struct NewsListVO;

// The reference to one object that likes, favourites and share reports carry:
// a dictionary of "TypeIndex" (the object's id) and "TypeValue" (its
// ContentTypeValue). The share flow adds "ShareType" to it before reporting.
struct ContentRefDic {
    static constexpr const char* TypeIndex = "TypeIndex";
    static constexpr const char* TypeValue = "TypeValue";
    static constexpr const char* ShareType = "ShareType";

    static nlohmann::json make(nlohmann::json typeIndex, nlohmann::json typeValue);
    // An article's reference: its id and its own TypeValue, both as text.
    static nlohmann::json forArticle(const NewsListVO& article);
};
