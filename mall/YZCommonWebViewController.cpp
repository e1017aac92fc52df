/*
 * Runs the shared web-shop page screen. Its web view loads commonWebViewUrl only once the cached
 * web-shop user is registered, going from loadRequestFromString through registration to load, and
 * a login notification starts that path again. Its back button walks the page history before
 * leaving, and the page itself reveals its share button. Each http navigation rechecks the login
 * token with the CMS and is allowed only while no login elsewhere is flagged. Bridge links from
 * shop pages drive the login check, share data, page readiness and payment.
 */
#include "mall/YZCommonWebViewController.h"

#include "core/ActionSheetView.h"
#include "core/CommonInstance.h"
#include "core/ConnectionManager.h"
#include "core/LoginViewController.h"
#include "core/MessageTool.h"
#include "core/ReplyCode.h"
#include "core/ShareImage.h"
#include "core/WebShopUserCache.h"
#include "mall/WebShopSession.h"
#include "platform/clients/WebShopClient.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/WeakCall.h"
#include "platform/net/FormRequest.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Hud.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/WebView.h"
#include "platform/ui/Window.h"

namespace {
// Watched notification; each one makes the screen retry loading its page.
constexpr const char* kWebShopLoginSuccess = "YZ_loginSuccessUpdataUser";
// Bridge links ending with this pass without further handling.
constexpr const char* kWebShopPrefetching = "common/prefetching";
// Shared by both login alerts, so the button at index 0 of either opens the login screen.
constexpr int kWebShopLoginPromptTag = 1;
} // namespace

YZCommonWebViewController::~YZCommonWebViewController()
{
    // The next shop page registers the user again.
    if (auto* cache = WebShopSession::cache())
        cache->setIsValid(false);
}

// Made on first use, sized to the view's bounds at that moment, with this screen as its delegate;
// viewDidAppear resizes it to the bounds the view then has.
const std::shared_ptr<platform::WebView>& YZCommonWebViewController::commonWebView()
{
    if (!commonWebView_) {
        commonWebView_ = std::make_shared<platform::WebView>(view()->bounds());
        commonWebView_->setDelegate(sharedAs<platform::WebViewDelegate>());
    }
    return commonWebView_;
}

// An empty JSON object until a page sends share data, so the share code always has an object to
// read.
const std::shared_ptr<nlohmann::json>& YZCommonWebViewController::shareDic()
{
    if (!shareDic_)
        shareDic_ = std::make_shared<nlohmann::json>(nlohmann::json::object());
    return shareDic_;
}

void YZCommonWebViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    view()->addSubview(commonWebView());
    WebShopSession::whitenNavigationBarTitle(*this);

    // The back button sits in a 40×44 wrapper view and is tagged so backButtonPressed can tell it
    // from other senders. Its action holds the screen weakly, so the button does not keep the
    // screen alive.
    backView_ = std::make_shared<platform::View>(platform::Rect{0, 0, 40, 44});
    auto back = std::make_shared<platform::Button>(platform::Rect{0, 0, 40, 44});
    back->setTitle("返回");
    back->setTitleColor(platform::Color::white());
    back->setTag(kBackButtonTag);
    back->addAction(platform::ControlEvent::TouchUpInside, [weak = weak_from_this()](platform::Control& sender) {
        if (auto self = std::static_pointer_cast<YZCommonWebViewController>(weak.lock()))
            self->backButtonPressed(static_cast<platform::Button&>(sender));
    });
    backView_->addSubview(back);
    navigationItem().setLeftBarButtonItem(std::make_shared<platform::BarButtonItem>(backView_));

    // The callback holds the screen weakly, so a notification arriving after the screen is gone
    // does nothing.
    loginObserver_ = platform::NotificationCenter::defaultCenter().addObserver(
        kWebShopLoginSuccess, [weak = weak_from_this()](const platform::Notification&) {
            if (auto self = std::static_pointer_cast<YZCommonWebViewController>(weak.lock()))
                self->loginSuccessful();
        });

    // The first load is requested before the share button exists, which is why shouldStartLoad
    // checks shareButton_ before using it.
    loadRequestFromString(commonWebViewUrl);

    shareButton_ = std::make_shared<platform::Button>(platform::Rect{0, 0, 44, 44});
    shareButton_->setTitle("分享");
    shareButton_->setTitleColor(platform::Color::white());
    shareButton_->addAction(platform::ControlEvent::TouchUpInside,
                            [weak = weak_from_this()](platform::Control&) {
                                if (auto self = std::static_pointer_cast<YZCommonWebViewController>(weak.lock()))
                                    self->sharePage();
                            });
    rightItem_ = std::make_shared<platform::BarButtonItem>(shareButton_);
    navigationItem().setRightBarButtonItem(rightItem_);
    // Stays hidden until a shop page reports web_ready; each new http navigation hides it again.
    shareButton_->setHidden(true);
}

void YZCommonWebViewController::viewDidAppear(bool animated)
{
    BaseViewController::viewDidAppear(animated);
    commonWebView()->setFrame(view()->bounds());
}

void YZCommonWebViewController::loadRequestFromString(const std::string& url)
{
    // Without a cache nothing loads and no message is shown.
    auto* cache = WebShopSession::cache();
    if (!cache)
        return;
    // A guest gets the login prompt instead of the page; its confirm button pushes the login
    // screen, and a later login notification retries this path.
    if (cache->isGuest()) {
        auto alert = std::make_shared<platform::AlertView>("提示", "请登录", sharedAs<platform::AlertViewDelegate>(),
                                                           "确认");
        alert->setTag(kWebShopLoginPromptTag);
        alert->show();
        return;
    }
    if (cache->isValid()) {
        load(url);
        return;
    }
    // Otherwise the user is registered first, and the result is stored in the cache so that after
    // a success the next call skips registration. The page loads only on success; a failure leaves
    // the view empty. The URL is captured by value for the later callback.
    WebShopSession::registerCachedUser([weak = weak_from_this(), url](bool error) {
        auto self = std::static_pointer_cast<YZCommonWebViewController>(weak.lock());
        if (!self)
            return;
        if (auto* shared = WebShopSession::cache())
            shared->setIsValid(!error);
        if (!error)
            self->load(url);
    });
}

void YZCommonWebViewController::load(const std::string& url)
{
    commonWebView()->loadRequest(url);
}

void YZCommonWebViewController::loginSuccessful()
{
    loadRequestFromString(commonWebViewUrl);
}

// Asks the CMS for the user behind the stored login token while a progress message shows. The
// request runs synchronously, and its outcome goes to requestFinished or requestFailed through
// weakCall bindings.
void YZCommonWebViewController::getUserinfoRequest()
{
    weakProgressHUD_ = MessageTool::showProcessMessage("努力加载中...");
    auto request = ConnectionManager::getFormDataRequest(
        platform::Settings::value("CmsApiBaseUrl") + "User/GetUserinfoByToken",
        {{"Token", CommonInstance::instance().userBean.loginToken}});
    request->setRequestMethod("GET");
    request->onFinished = platform::weakCall(this, &YZCommonWebViewController::requestFinished);
    request->onFailed = platform::weakCall(this, &YZCommonWebViewController::requestFailed);
    request->startSynchronous();
}

void YZCommonWebViewController::requestFinished(platform::FormRequest& request)
{
    if (weakProgressHUD_)
        weakProgressHUD_->hide(true);
    auto reply = platform::json::parse(request.responseString());
    // A reply that is not JSON or has no code counts as fine. For example, code 401 becomes the
    // text "401", which starts with "4", so the prompt shows; 200 clears the flag.
    std::optional<long long> code = reply ? ReplyCode::of(*reply) : std::nullopt;
    if (code && platform::text::startsWith(std::to_string(*code), "4")) {
        auto alert = std::make_shared<platform::AlertView>("提示", "您的账号已在其他设备登录，请重新登录",
                                                           sharedAs<platform::AlertViewDelegate>(), "",
                                                           std::vector<std::string>{"确定", "取消"});
        alert->setTag(kWebShopLoginPromptTag);
        alert->show();
        // While this is set, shouldStartLoad refuses every http navigation.
        isMutiLogin_ = true;
        return;
    }
    isMutiLogin_ = false;
}

void YZCommonWebViewController::requestFailed(platform::FormRequest&)
{
    if (weakProgressHUD_)
        weakProgressHUD_->hide(true);
    // Only a notice: a slow network is no reason to sign anybody in again.
    auto alert = std::make_shared<platform::AlertView>("提示", "请求超时, 请检查网络连接",
                                                       std::weak_ptr<platform::AlertViewDelegate>(), "确认");
    alert->show();
}

void YZCommonWebViewController::alertViewClickedButtonAtIndex(platform::AlertView& alert, int buttonIndex)
{
    // Only the two tagged login alerts are handled here; other alerts go to the base screen. Index
    // 0 pushes the login screen, and any other index does nothing further.
    if (alert.tag() != kWebShopLoginPromptTag) {
        BaseViewController::alertViewClickedButtonAtIndex(alert, buttonIndex);
        return;
    }
    if (buttonIndex == 0)
        pushLogin();
}

void YZCommonWebViewController::pushLogin()
{
    // Off a navigation stack nothing is pushed.
    if (auto stack = navigationController())
        stack->pushViewController(std::make_shared<LoginViewController>(), true);
}

void YZCommonWebViewController::presentLogin()
{
    // The shop's own request for a login: a login screen of its own, untagged
    // and outside any navigation stack.
    presentViewController(std::make_shared<LoginViewController>(), true);
}

bool YZCommonWebViewController::shouldStartLoad(platform::WebView& webView, const std::string& url,
                                                 platform::WebNavigationType)
{
    // Every http(s) URL hides the share button, rechecks the token, and loads only while no login
    // elsewhere is flagged.
    if (platform::text::startsWith(url, "http")) {
        if (shareButton_)
            shareButton_->setHidden(true);
        getUserinfoRequest();
        return !isMutiLogin_;
    }
    // Non-http links that the client does not read as an event load untouched.
    auto event = platform::WebShopClient::eventOf(url);
    if (!event)
        return true;
    // A bridge link of a page from anywhere else is never acted on.
    if (!WebShopSession::isShopPage(webView.url()))
        return false;
    auto* cache = WebShopSession::cache();
    // check_login acts only while the cached user is not registered. A logged-in user is signed
    // into the page by script; anyone else gets a login screen and the link is stopped. With a
    // registered user or no cache, the link falls through to the checks below.
    if (*event == "check_login" && cache && !cache->isValid()) {
        if (cache->isLogined()) {
            webView.evaluateScript(platform::WebShopClient::loginScript(cache->webShopUser()));
            return true;
        }
        presentLogin();
        return false;
    }
    if (*event == "share_data") {
        // Replaces any earlier share data and opens the share sheet at once.
        shareDic_ = std::make_shared<nlohmann::json>(platform::WebShopClient::shareData(url));
        shareAction();
        return true;
    }
    if (*event == "web_ready") {
        if (shareButton_) {
            shareButton_->setEnabled(true);
            shareButton_->setHidden(false);
        }
        return true;
    }
    // Checked only after the named events, so a prefetching link passes before the payment check.
    if (platform::text::endsWith(url, kWebShopPrefetching))
        return true;
    // The payment link goes to the client with a completion that does nothing, and the navigation
    // is still allowed.
    if (*event == "wx_pay")
        platform::WebShopClient::payWithLink(url, [] {});
    return true;
}

void YZCommonWebViewController::didStartLoad(platform::WebView&)
{
    platform::Application::shared().setNetworkActivityIndicatorVisible(true);
    setTitle("载入中...");
}

void YZCommonWebViewController::didFinishLoad(platform::WebView& webView)
{
    platform::Application::shared().setNetworkActivityIndicatorVisible(false);
    // The page's own title replaces the loading text, and only then is the client's page script
    // run in the finished page.
    setTitle(webView.evaluateScript("document.title"));
    webView.evaluateScript(platform::WebShopClient::pageLoadScript());
}

void YZCommonWebViewController::didFailLoad(platform::WebView&, const std::string&)
{
    platform::Application::shared().setNetworkActivityIndicatorVisible(false);
}

void YZCommonWebViewController::backButtonPressed(platform::Button& button)
{
    // Steps back within the page history first, and pops the screen only when there is no history
    // left; the tag check keeps any other button from walking the history.
    if (commonWebView_ && commonWebView_->canGoBack() && button.tag() == kBackButtonTag) {
        commonWebView_->goBack();
        return;
    }
    if (auto stack = navigationController())
        stack->popViewControllerAnimated(true);
}

void YZCommonWebViewController::sharePage()
{
    // Only asks the page for its share data through the client's script; the share sheet opens
    // when a share_data link arrives.
    commonWebView()->evaluateScript(platform::WebShopClient::shareButtonScript());
}

void YZCommonWebViewController::shareAction()
{
    // The sheet goes on the key window rather than this view; without a key window it is made but
    // not shown.
    shareView_ = ActionSheetView::create("分享至", 0, false);
    shareView_->btnClick = [weak = weak_from_this()](int index) {
        if (auto self = std::static_pointer_cast<YZCommonWebViewController>(weak.lock()))
            self->shareWithTitle(index);
    };
    if (auto window = platform::Application::shared().keyWindow())
        window->addSubview(shareView_);
}

void YZCommonWebViewController::shareWithTitle(int index)
{
    // An index arriving when no sheet was ever made is ignored.
    if (!shareView_)
        return;
    const auto& data = *shareDic();
    // Missing or non-string fields read as empty text, so a partial share payload still shares.
    auto text = [&](const char* key) {
        const auto& value = platform::json::member(data, key);
        return value.is_string() ? value.get<std::string>() : std::string();
    };
    // The picture is fetched from img_url before the share call, which gets this screen for the
    // result and the share data.
    auto image = ShareImage::download(text("img_url"));
    shareView_->shareToSocialPlatform(index, text("title"), text("desc"), image, text("link"), shared_from_this(),
                                      shareDic());
}

void YZCommonWebViewController::didFinishShare(const platform::ShareResponse& response)
{
    ActionSheetView::finishShare(response, *shareDic(), std::nullopt);
}
