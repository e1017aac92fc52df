#pragma once

#include <cstdint>
#include <string>

// One comment, as a comment list or the user's comment list gives it. Every
// field is text (a number as its decimal text, null or a missing key as the
// empty text) except the like count, which is the key's integer value.
struct ComListVO {
    // The comment's id: the target of its likes, its replies and its thread.
    std::string ComIdx;
    // The commented object's id and its ContentTypeValue.
    std::string ComTypeIndex;
    std::string ComTypeValue;
    std::string ComUserUrl;
    std::string ComUserName;
    std::string ComDetail;
    // The post time; rows show the day before the first "T".
    std::string ComPostDate;
    // The number of replies.
    std::string ComCount;
    std::int32_t ComZambiaCount = 0;
    // The title and page of the commented article, activity, shop or goods.
    std::string ComArticleTitle;
    std::string ComUrl;
    // A shop comment's star rating and spend per head.
    std::string ComValue;
    std::string ComExpense;
};
