/*
 * Shows an activity's vote page in a web view and reloads it when it comes back into view or when
 * a "voteloginSuccess" notification arrives. viewDidLoad sets up the bridge, the login observer,
 * the page and the top bar, in that order.
 */
#include "local/FoundVoteViewController.h"

#include "platform/clients/AnalyticsClient.h"
#include "platform/foundation/WeakCall.h"
#include "platform/ui/Device.h"
#include "platform/ui/WebView.h"

void FoundVoteViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    makeBridge();
    // Only the codes 0 to 2 (the activity lists) report the reading.
    if (previousInterface_ <= kFromMyActivities)
        platform::AnalyticsClient::event("ActivityRead", {{"VoteActivityRead", foundActiveVO()->ActiveID}}, true);
    // The weak call drops a notification that comes after the screen is gone.
    loginObserver_ = platform::NotificationCenter::defaultCenter().addObserver(
        "voteloginSuccess", platform::weakCall(this, &FoundVoteViewController::voteloginSuccess));
    const platform::Size screen = platform::Device::screenSize();
    // The top bar lies over the page's first 20 points.
    loadPage({0, 44, screen.width, screen.height - 44});
    addTopBar(false, PUSHTag_ != kNewsTag);
}

void FoundVoteViewController::viewWillAppear(bool animated)
{
    FoundActivePage::viewWillAppear(animated);
    // Back from another screen (a login, the comments) the page shows what changed.
    if (foundWebView())
        foundWebView()->reload();
}

void FoundVoteViewController::voteloginSuccess()
{
    if (foundWebView())
        foundWebView()->reload();
}

bool FoundVoteViewController::shouldStartLoad(platform::WebView&, const std::string& url,
                                              platform::WebNavigationType type)
{
    // Only taps on links are checked; any other navigation loads.
    if (type != platform::WebNavigationType::LinkClicked)
        return true;
    // A link that followSessionLink takes over is not loaded here.
    return !followSessionLink(url);
}
