#pragma once

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "core/BaseViewController.h"
#include "news/WebLoadProgress.h"
#include "platform/clients/ShareUiDelegate.h"
#include "platform/ui/WebViewDelegate.h"

class ActionSheetView;
class GetSetCondig;

namespace platform {
class WebView;
}

// The in-app web page for one address: the outlet's pages get the session
// token and the session script; a page whose address holds "app=brevanto"
// can be shared, with its title, text and first image. Links the reader taps
// never load here: a token check runs, or the link opens on a screen of its own.
class NewsWebViewController : public BaseViewController,
                              public platform::WebViewDelegate,
                              public platform::ShareUiDelegate {
public:
    std::string className() const override { return "NewsWebViewController"; }

    // What a tapped link does on the web pages of the news tab (this page and
    // the web channel): a token-check link checks the session token and loads
    // nothing; a full-screen link opens a NetworkWebViewController; anything
    // else a new NewsWebViewController, pushed on the stack of `from`.
    static void openTappedLink(BaseViewController& from, GetSetCondig& bridge, const std::string& link);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    bool shouldStartLoad(platform::WebView& webView, const std::string& url,
                         platform::WebNavigationType type) override;
    void didStartLoad(platform::WebView& webView) override;
    void didFinishLoad(platform::WebView& webView) override;
    void didFailLoad(platform::WebView& webView, const std::string& error) override;

    // Opens the share sheet; the chosen target shares the page showing.
    void shareAction();
    void shareWithTitle(int index);
    // A Weibo share's result, which the share client's edit screen hands here.
    void didFinishShare(const platform::ShareResponse& response) override;

    // The page address, set by the opener; the session token is added when the view loads.
    std::string newsWebUrl;
    // The bar's title, set by the opener, or nothing.
    std::string pushTitle;

    const std::shared_ptr<platform::WebView>& webView() const { return webView_; }
    const std::string& shareTitle() const { return shareTitle_; }
    const std::string& shareLink() const { return shareLink_; }

private:
    std::shared_ptr<platform::WebView> webView_;
    WebLoadProgress progress_;
    std::shared_ptr<GetSetCondig> bridge_;
    std::shared_ptr<nlohmann::json> contentRef_;
    std::shared_ptr<ActionSheetView> actionSheet_;
    std::string shareTitle_;
    std::string shareLink_;
    std::string firstImage_;
    std::string shareText_;
};
