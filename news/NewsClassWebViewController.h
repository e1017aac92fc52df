#pragma once

#include <memory>
#include <string>

#include "core/BaseViewController.h"
#include "platform/ui/WebViewDelegate.h"

namespace platform {
class WebView;
}

// The page of a channel (or a service entry) whose record carries an address:
// a server page shown as a child page of a channel pager. The session token
// goes with the address when it is one of the outlet's pages.
class NewsClassWebViewController : public BaseViewController, public platform::WebViewDelegate {
public:
    // The tag of the service lists, whose pages sit above a shorter frame.
    static constexpr const char* kServiceTag = "Service";
    // The tag of the news home.
    static constexpr const char* kNewsTag = "new";

    std::string className() const override { return "NewsClassWebViewController"; }

    void viewDidLoad() override;

    // Loads the channel page: the web view takes the page's frame for the
    // opener's tag, then the address with the session token.
    void classloadRequestWithUrl(const std::string& url, const std::string& tag);

    void didFinishLoad(platform::WebView& webView) override;

    // An address loaded when the view is made; the channel pagers leave it empty.
    std::string newsWebUrl;

    const std::shared_ptr<platform::WebView>& webView() const { return webView_; }

private:
    std::shared_ptr<platform::WebView> webView_;
};
