#pragma once

#include <string>

// An activity: a plain holder of texts, empty when made. "1" in ActivityType
// means a sign-up, any other value a vote.
struct FoundActiveVO {
    std::string ActiveUrl;
    std::string ActiveID;
    std::string ActiveImgUrl;
    std::string ActiveTitle;
    std::string ActiveDes;
    std::string ActivityType;
};
