#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/BaseViewController.h"
#include "news/NavDelegate.h"
#include "news/PageLinkCommand.h"
#include "platform/clients/ShareUiDelegate.h"
#include "platform/ui/ActionSheetDelegate.h"
#include "platform/ui/WebViewDelegate.h"

class ActionSheetView;
class NavigationView;

namespace platform {
class WebView;
}

// What the mall's goods and shop pages share: the server's page in a web view
// under the 64-point top bar (back, share, favourite), the session token in
// the page's address, the share of the page without that token, and the
// link commands both pages carry out. A tapped link is a command only on one
// of the outlet's own pages; on any other page it is a plain link.
class MallDetailPage : public BaseViewController,
                       public platform::WebViewDelegate,
                       public platform::ActionSheetDelegate,
                       public platform::ShareUiDelegate,
                       public NavDelegate {
public:
    ~MallDetailPage() override;

    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // The top bar: back pops the page, share opens the share sheet, and a
    // favourite without a session opens the login screen.
    void backAction() override;
    void shareAction() override;
    void loginAction() override;

    bool shouldStartLoad(platform::WebView& webView, const std::string& url,
                         platform::WebNavigationType type) override;
    // A tapped link of the page: whether the web view goes on with it.
    virtual bool htmlClicked(const std::string& link) = 0;

    // The phone-number sheet: a number button calls it.
    void actionSheetClickedButtonAtIndex(platform::ActionSheet& sheet, int buttonIndex) override;
    void callTelephoneWithTeleNumber(const std::string& number);

    // Shares the page to the target at `index` of the share sheet.
    void shareWithTitle(int index);
    // A Weibo share's result, which the share client's edit screen hands here.
    void didFinishShare(const platform::ShareResponse& response) override;

    const std::shared_ptr<platform::WebView>& webView();
    const std::shared_ptr<NavigationView>& navigationView() const { return navigationView_; }
    const std::shared_ptr<ActionSheetView>& actionSheet() const { return actionSheet_; }
    // The page's ContentRefDic, sent by the favourite and the share report.
    const std::shared_ptr<nlohmann::json>& shareDic() const { return shareDic_; }
    // The page's address as a share hands it on: never with the session token.
    const std::string& shareLink() const { return shareLink_; }
    const std::vector<std::string>& telephoneNumbers() const { return telephoneNumbers_; }

protected:
    struct Content {
        std::string event;      // the analytics event of an opening, with the id as its value
        std::string id;
        int typeValue = 0;      // ContentTypeValue of the page
        bool showsShare = true; // the top bar's share and favourite buttons
        bool scalesPageToFit = true;
        bool walksBackOnLeave = false;
    };
    // The opening: the analytics event, the back title, the web view under
    // the bar's place, then `load` with the tokened address, then the top bar.
    // Answers the tokened address.
    std::string openPage(const Content& content, const std::string& address,
                         const std::function<void(const std::string& tokened)>& load);
    // The share's title and picture address.
    virtual std::string shareTitle() const = 0;
    virtual std::string shareImage() const = 0;

    // Carries out a command both pages know (phone, map, buying, reviews, the
    // introduction and photo wall) and answers whether the web view goes on
    // with the link; nothing for a command of a page's own. `coinExchange`
    // buys through the coin exchange form instead of the mall's order form.
    std::optional<bool> carryOut(PageLinkCommand::Kind kind, const std::string& link, bool coinExchange);
    void push(const std::shared_ptr<platform::ViewController>& screen);

private:
    void callTelephone(const std::string& link);
    void showMap(const std::string& link);
    void snapUp(const std::string& link, bool coinExchange);
    void moreComments(const std::string& link);
    void openTitledPage(const std::string& link, const std::string& title);

    std::shared_ptr<platform::WebView> webView_;
    std::shared_ptr<NavigationView> navigationView_;
    std::shared_ptr<ActionSheetView> actionSheet_;
    std::shared_ptr<nlohmann::json> shareDic_;
    std::string shareLink_;
    std::vector<std::string> telephoneNumbers_;
    bool walksBackOnLeave_ = false;
};
