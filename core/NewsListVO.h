#pragma once

#include <string>
#include <vector>

// The article record: one row of a list, a carousel item, the launch advert, a
// pushed article, a favourite. Every field is text as the reply gave it (numbers
// as their decimal text); a field the reply lacked is the empty text, which
// reads as 0 wherever a number is meant. Picture paths carry the site prefix.
struct NewsListVO {
    std::string newsID;
    std::string newsImgSrcUrl;
    std::vector<std::string> newsImgUrl;
    std::string newsTitle;
    std::string newsDescription;
    std::string newsType;
    std::string newsUrl;
    std::string newsTag;
    std::string newsTypeValue;
    std::string newsMediaType;
    std::string newsCommentCount;
    std::string newsZambiaCount;
    std::string newsIsShowSummary;
    std::string newsReleasTime;
    // A flag despite its name: 1 shows the publication time in the row.
    std::string newsPostDateTime;
    std::string newsParentClassName;
    std::string newsLiveStatus;
    std::string newsLiveParNum;
    std::string newsLiveStartTime;
    std::string newsWaitMilliseconds;
    std::string newsCollect;

    bool operator==(const NewsListVO&) const = default;
};
