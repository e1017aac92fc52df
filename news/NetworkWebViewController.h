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

// A server page over the whole screen, without the navigation bar and without
// the session token in its address; it closes itself when its page goes to an
// address containing "#/allReply".
class NetworkWebViewController : public BaseViewController, public platform::WebViewDelegate {
public:
    std::string className() const override { return "NetworkWebViewController"; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    bool shouldStartLoad(platform::WebView& webView, const std::string& url,
                         platform::WebNavigationType type) override;
    void didStartLoad(platform::WebView& webView) override;
    void didFinishLoad(platform::WebView& webView) override;
    void didFailLoad(platform::WebView& webView, const std::string& error) override;

    // The address shown, loaded as it is.
    std::string h5_urlStr;

    const std::shared_ptr<platform::WebView>& webView() const { return webView_; }

private:
    std::shared_ptr<platform::WebView> webView_;
    WebLoadProgress progress_;
    std::shared_ptr<GetSetCondig> bridge_;
};
