#pragma once

#include <memory>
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

    // An activity of these texts, as the pages' openers hand it over.
    static std::shared_ptr<FoundActiveVO> make(const std::string& url, const std::string& id, const std::string& imageUrl,
                                               const std::string& title, const std::string& description)
    {
        auto activity = std::make_shared<FoundActiveVO>();
        activity->ActiveUrl = url;
        activity->ActiveID = id;
        activity->ActiveImgUrl = imageUrl;
        activity->ActiveTitle = title;
        activity->ActiveDes = description;
        return activity;
    }
};
