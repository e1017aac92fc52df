#pragma once

#include <memory>
#include <string>

#include "core/VotePageScreen.h"
#include "core/BaseViewController.h"
#include "local/FoundActiveVO.h"

// The vote page of an activity: the activity's server page between native
// bars. The opener sets the activity, the push tag and the opening screen's
// code before pushing it.
class FoundVoteViewController : public BaseViewController, public VotePageScreen {
public:
    // The openers' codes (previousInterface).
    static constexpr unsigned kFromCityList = 0;
    static constexpr unsigned kFromDiscover = 1;
    static constexpr unsigned kFromMyActivities = 2;
    static constexpr unsigned kFromNewsList = 3;
    static constexpr unsigned kFromGovWindow = 5;

    std::string className() const override { return "FoundVoteViewController"; }

    void setFoundActiveVO(std::shared_ptr<FoundActiveVO> activity) { foundActiveVO_ = std::move(activity); }
    const std::shared_ptr<FoundActiveVO>& foundActiveVO() const { return foundActiveVO_; }
    // A new activity record of these texts, for openers outside this library.
    void setActivity(const std::string& url, const std::string& id, const std::string& imageUrl,
                     const std::string& title, const std::string& description) override;
    // "NEWS" when opened from the news lists: the page then refers to the
    // activity as a news object and its top bar offers only the back button.
    void setPUSHTag(std::string tag) override { PUSHTag_ = std::move(tag); }
    const std::string& PUSHTag() const { return PUSHTag_; }
    // The opening screen: 0, 1 and 2 report the activity's reading to the
    // analytics client when the page loads; others (the news lists give 3) do not.
    void setPreviousInterface(unsigned code) override { previousInterface_ = code; }
    unsigned previousInterface() const { return previousInterface_; }

    // Pushes a login screen without a tag, animated (like or favourite without a session).
    void loginAction();
    // Pops the page, animated.
    void backAction();

private:
    std::shared_ptr<FoundActiveVO> foundActiveVO_;
    std::string PUSHTag_;
    unsigned previousInterface_ = 0;
};
