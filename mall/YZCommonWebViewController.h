#pragma once

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "core/BaseViewController.h"
#include "platform/clients/ShareUiDelegate.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/WebViewDelegate.h"

class ActionSheetView;

namespace platform {
class BarButtonItem;
class Button;
class FormRequest;
class Hud;
class View;
class WebView;
} // namespace platform

// A page of the outside platform's web shop. Its own http(s) links load in
// place after an account check; the web-shop client's bridge links of a page
// on the shop's host ask for a login, hand over share data, report the page
// ready or start a WeChat payment. The opener sets commonWebViewUrl and
// pushes it.
class YZCommonWebViewController : public BaseViewController,
                                  public platform::WebViewDelegate,
                                  public platform::ShareUiDelegate {
public:
    static constexpr int kBackButtonTag = 10001;

    ~YZCommonWebViewController() override;
    std::string className() const override { return "YZCommonWebViewController"; }

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

    // Loads a page for the cached web-shop user, registering that user first
    // when this run has not; a guest gets the login prompt and no page.
    void loadRequestFromString(const std::string& url);
    // After a login: the page again, for the new user.
    void loginSuccessful();
    // The blocking account check before every http(s) load.
    void getUserinfoRequest();
    void sharePage();
    void shareAction();
    void shareWithTitle(int index);
    void didFinishShare(const platform::ShareResponse& response) override;
    void backButtonPressed(platform::Button& button);

    bool shouldStartLoad(platform::WebView& webView, const std::string& url,
                         platform::WebNavigationType type) override;
    void didStartLoad(platform::WebView& webView) override;
    void didFinishLoad(platform::WebView& webView) override;
    void didFailLoad(platform::WebView& webView, const std::string& error) override;

    void alertViewClickedButtonAtIndex(platform::AlertView& alert, int buttonIndex) override;

    const std::shared_ptr<platform::WebView>& commonWebView();
    const std::shared_ptr<platform::Button>& shareButton() const { return shareButton_; }
    const std::shared_ptr<platform::BarButtonItem>& navigationRightBarButtonItem() const { return rightItem_; }
    const std::shared_ptr<ActionSheetView>& shareView() const { return shareView_; }
    const std::shared_ptr<nlohmann::json>& shareDic();
    bool isMutiLogin() const { return isMutiLogin_; }

    std::string commonWebViewUrl;

private:
    void load(const std::string& url);
    void requestFinished(platform::FormRequest& request);
    void requestFailed(platform::FormRequest& request);
    void presentLogin();
    void pushLogin();

    std::shared_ptr<platform::Hud> weakProgressHUD_;
    bool isMutiLogin_ = false;
    std::shared_ptr<platform::WebView> commonWebView_;
    std::shared_ptr<platform::View> backView_;
    std::shared_ptr<platform::Button> shareButton_;
    std::shared_ptr<platform::BarButtonItem> rightItem_;
    std::shared_ptr<ActionSheetView> shareView_;
    std::shared_ptr<nlohmann::json> shareDic_;
    platform::ObserverToken loginObserver_;
};
