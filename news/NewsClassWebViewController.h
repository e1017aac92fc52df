#pragma once

#include <memory>
#include <string>

#include "core/BaseViewController.h"
#include "news/WebLoadProgress.h"
#include "platform/ui/WebViewDelegate.h"

class GetSetCondig;

namespace platform {
class WebView;
}

// The page of a channel (or a service entry) whose record carries an address:
// a server page shown as a child page of a channel pager. The session token
// goes with the address when it is one of the outlet's pages, and the session
// script with the page. Links the reader taps open as on the web page
// (NewsWebViewController::openTappedLink).
class NewsClassWebViewController : public BaseViewController, public platform::WebViewDelegate {
public:
    // The tag of the service lists, whose pages sit above a shorter frame.
    static constexpr const char* kServiceTag = "Service";
    // The tag of the news home.
    static constexpr const char* kNewsTag = "new";

    std::string className() const override { return "NewsClassWebViewController"; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // Loads the channel page: the web view takes the page's frame for the
    // opener's tag, then the address with the session token.
    void classloadRequestWithUrl(const std::string& url, const std::string& tag);

    bool shouldStartLoad(platform::WebView& webView, const std::string& url,
                         platform::WebNavigationType type) override;
    void didStartLoad(platform::WebView& webView) override;
    void didFinishLoad(platform::WebView& webView) override;
    void didFailLoad(platform::WebView& webView, const std::string& error) override;

    // An address loaded when the view is made; the channel pagers leave it empty.
    std::string newsWebUrl;

    const std::shared_ptr<platform::WebView>& webView() const { return webView_; }

private:
    std::shared_ptr<platform::WebView> webView_;
    WebLoadProgress progress_;
    std::shared_ptr<GetSetCondig> bridge_;
};
