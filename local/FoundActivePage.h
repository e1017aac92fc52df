#pragma once

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "core/BaseViewController.h"
#include "local/FoundActiveVO.h"
#include "news/NavDelegate.h"
#include "platform/graphics/Rect.h"
#include "platform/clients/ShareUiDelegate.h"
#include "platform/ui/WebViewDelegate.h"

class ActionSheetView;
class GetSetCondig;
class NavigationView;

namespace platform {
class WebView;
}

// What the vote and sign-up pages of an activity share: the activity's server
// page under the 64-point top bar, the session token in the page's address
// (built once per page; the activity record keeps its own address), the
// session handed to the page after each load, the token checks and the
// comment list that the page's links ask for, and the share of the activity
// with the page's address cut before the token.
class FoundActivePage : public BaseViewController,
                        public NavDelegate,
                        public platform::WebViewDelegate,
                        public platform::ShareUiDelegate {
public:
    ~FoundActivePage() override;

    // The activity, set by the opener before the push; the page never changes it.
    void setFoundActiveVO(std::shared_ptr<FoundActiveVO> activity) { foundActiveVO_ = std::move(activity); }
    const std::shared_ptr<FoundActiveVO>& foundActiveVO() const { return foundActiveVO_; }
    // A new activity record of these texts, for openers outside this library.
    void setActivity(const std::string& url, const std::string& id, const std::string& imageUrl,
                     const std::string& title, const std::string& description);

    // The address a page loads for an activity address: the session token
    // added when it is one of the outlet's pages, else the address unchanged.
    static std::string pageAddress(const std::string& activeUrl);
    // The address a share hands on: the page address cut just before its
    // first "Token=" parameter, keeping the "?" or "&" in front of it.
    static std::string shareAddress(const std::string& pageAddress);

    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // The top bar: back pops the page, share opens the share sheet, and its
    // like or favourite without a session opens the login screen.
    void backAction() override;
    void shareAction() override;
    void loginAction() override;
    // Pushes the activity's comment list.
    void showRecommentList();
    // Shares the activity to the target at `index` of the share sheet.
    void shareWithTitle(int index);
    // A Weibo share's result, which the share client's edit screen hands here.
    void didFinishShare(const platform::ShareResponse& response) override;
    void didFinishLoad(platform::WebView& webView) override;

    const std::shared_ptr<platform::WebView>& foundWebView() const { return foundWebView_; }
    const std::shared_ptr<NavigationView>& navView() const { return navView_; }
    const std::shared_ptr<nlohmann::json>& shareDic() const { return shareDic_; }
    const std::shared_ptr<ActionSheetView>& shareView() const { return shareView_; }
    // The address the page loaded when it was set up.
    const std::string& pageUrl() const { return pageUrl_; }

protected:
    // The session bridge, with this page as its screen; the first step of a set-up.
    void makeBridge();
    // The web view in `frame`, loading the page address.
    void loadPage(const platform::Rect& frame);
    // The item reference of likes, favourites and shares, and the top bar
    // over it: `accord` gives the like button, else the favourite button;
    // `display` shows it and the share button.
    void addTopBar(bool accord, bool display);
    // What the links that both pages know do: the comment-list link checks
    // the token and, with a session, opens the comments; the three token
    // check links check it. Answers whether the link was one of them.
    bool followSessionLink(const std::string& link);
    void push(const std::shared_ptr<platform::ViewController>& screen);
    GetSetCondig& bridge() { return *getSetCondig_; }

private:
    std::shared_ptr<FoundActiveVO> foundActiveVO_;
    std::shared_ptr<platform::WebView> foundWebView_;
    std::shared_ptr<ActionSheetView> shareView_;
    std::shared_ptr<nlohmann::json> shareDic_;
    std::shared_ptr<NavigationView> navView_;
    std::shared_ptr<GetSetCondig> getSetCondig_;
    std::string pageUrl_;
};
