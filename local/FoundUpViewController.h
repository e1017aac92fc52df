#pragma once

#include <memory>
#include <string>

#include "core/BaseViewController.h"
#include "platform/ui/WebViewDelegate.h"

class GetSetCondig;

namespace platform {
class WebView;
}

// A server page under the ordinary bar with a title and the back button. The
// opener gives the complete address and the title; the page is loaded as
// given. The outlet's pages get the session script after each load, and their
// link "quelmora://JumpToIntegralIndex" opens the coin store.
class FoundUpViewController : public BaseViewController, public platform::WebViewDelegate {
public:
    std::string className() const override { return "FoundUpViewController"; }

    void viewDidLoad() override;

    bool shouldStartLoad(platform::WebView& webView, const std::string& url,
                         platform::WebNavigationType type) override;
    void didFinishLoad(platform::WebView& webView) override;

    std::shared_ptr<platform::WebView> foundWebView;
    std::shared_ptr<GetSetCondig> getSetCondig;
    // Set by the opener before the push.
    std::string urlStr;
    std::string titleStr;
};
