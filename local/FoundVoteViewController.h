#pragma once

#include <string>

#include "core/VotePageScreen.h"
#include "local/FoundActivePage.h"
#include "platform/foundation/NotificationCenter.h"

// The vote page of an activity: the activity's server page under the top bar
// (back, share, favourite). Links of the page check the session or open the
// activity's comments; any other link loads in place. The page reloads each
// time it comes into view and after a login that a "votelogin" entry opened.
// The opener sets the activity, the push tag and its own code before pushing it.
class FoundVoteViewController : public FoundActivePage, public VotePageScreen {
public:
    // The openers' codes (previousInterface).
    static constexpr unsigned kFromCityList = 0;
    static constexpr unsigned kFromDiscover = 1;
    static constexpr unsigned kFromMyActivities = 2;
    static constexpr unsigned kFromNewsList = 3;
    static constexpr unsigned kFromGovWindow = 5;
    static constexpr const char* kNewsTag = "NEWS";

    std::string className() const override { return "FoundVoteViewController"; }

    void setActivity(const std::string& url, const std::string& id, const std::string& imageUrl,
                     const std::string& title, const std::string& description) override
    {
        FoundActivePage::setActivity(url, id, imageUrl, title, description);
    }
    // "NEWS" when a news list, the favourite news or the government window
    // opens the page: its top bar then offers only the back button.
    void setPUSHTag(std::string tag) override { PUSHTag_ = std::move(tag); }
    const std::string& PUSHTag() const { return PUSHTag_; }
    // The opener's code: the activity lists (0, 1, 2) report the reading to
    // the analytics client when the page loads; the others do not.
    void setPreviousInterface(unsigned code) override { previousInterface_ = code; }
    unsigned previousInterface() const { return previousInterface_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    bool shouldStartLoad(platform::WebView& webView, const std::string& url,
                         platform::WebNavigationType type) override;
    // A login opened by a "votelogin" entry: the page loads again.
    void voteloginSuccess();

private:
    std::string PUSHTag_;
    unsigned previousInterface_ = kFromCityList;
    platform::ObserverToken loginObserver_;
};
