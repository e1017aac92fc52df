#pragma once

#include <memory>
#include <string>

#include "core/BaseViewController.h"
#include "platform/ui/WebViewDelegate.h"

namespace platform {
class RefreshHeader;
class WebView;
} // namespace platform

// The web shop's home page, MallShopHomeUrl, opened from the mall home's
// title label. The home itself and its "common/prefetching" pages load in
// place; every other web link opens a new shop page.
class YZMallImdexWebViewController : public BaseViewController, public platform::WebViewDelegate {
public:
    static constexpr const char* kLayoutName = "YZMallImdexWebViewController";

    static std::shared_ptr<YZMallImdexWebViewController> loadFromLayout();
    ~YZMallImdexWebViewController() override;
    std::string className() const override { return "YZMallImdexWebViewController"; }

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // Loads a page for the cached web-shop user, registering that user first
    // when this run has not.
    void loadRequestFromString(const std::string& url);

    bool shouldStartLoad(platform::WebView& webView, const std::string& url,
                         platform::WebNavigationType type) override;
    void didStartLoad(platform::WebView& webView) override;
    void didFinishLoad(platform::WebView& webView) override;
    void didFailLoad(platform::WebView& webView, const std::string& error) override;

    // Owned by the layout.
    std::shared_ptr<platform::WebView> homePageWebView;

private:
    std::shared_ptr<platform::RefreshHeader> refreshHeader_;
};
