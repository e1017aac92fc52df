#pragma once

#include <memory>
#include <string>

// An activity of the vote and activity server, as its lists and the openers
// of its pages hand it over: a plain holder of texts, empty when made. A
// list hands the same record to the page it opens; the pages never change it.
struct FoundActiveVO {
    std::string ActiveID;        // "ActivityID"
    std::string ActivityType;    // "ActivityType": 1 a sign-up, anything else a vote
    std::string ActiveImgUrl;    // "Image" of a list, "SilderImage" of the slider
    std::string ActiveTitle;     // "ActivityName"
    std::string ActiveDes;       // "RegistActivityType", the description line
    std::string ActiveAdd;       // "ActivityAddress", the venue
    std::string ActivePer;       // "Cost", the cost line
    std::string ActiveUrl;       // "Url", the activity's page
    std::string ActiveTypeValue; // always "12", the ContentTypeValue of an activity

    // An activity of these texts, as the openers outside the activity lists
    // fill it: no kind, so it counts as a vote.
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
