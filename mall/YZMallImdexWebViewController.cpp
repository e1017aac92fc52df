/*
 * Shows the web shop's home page in a full-screen web view and decides where each of its
 * navigations goes. loadView builds or loads the layout, which must set homePageWebView;
 * viewDidLoad then sets this screen as the web view's delegate, adds a pull-to-refresh header and
 * starts the first load. loadRequestFromString registers the cached web-shop user before any load
 * while the cache is not valid. shouldStartLoad keeps the home and prefetching loads in this view,
 * pushes a YZCommonWebViewController for other web links, and shows the share data that a shop
 * page's bridge link hands over. The tab bar is shown while this screen appears and hidden as it
 * leaves.
 */
#include "mall/YZMallImdexWebViewController.h"

#include <functional>

#include "core/WebShopUserCache.h"
#include "mall/WebShopSession.h"
#include "mall/YZCommonWebViewController.h"
#include "platform/clients/WebShopClient.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/WeakCall.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Device.h"
#include "platform/ui/LayoutBundle.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/RefreshHeader.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/WebView.h"

namespace {

using WebShopHome = YZMallImdexWebViewController;

// The layout: the web view fills the screen.
platform::LayoutBundle::Objects buildWebShopHome(WebShopHome* owner)
{
    const auto size = platform::Device::screenSize();
    auto root = std::make_shared<platform::View>(platform::Rect{0, 0, size.width, size.height});
    root->setBackgroundColor(platform::Color::white());
    auto web = std::make_shared<platform::WebView>(platform::Rect{0, 0, size.width, size.height});
    root->addSubview(web);
    // The owner can be null when the layout bundle calls the builder without one; loadView then
    // builds again with itself as owner.
    if (owner)
        owner->homePageWebView = web;
    return {root};
}

void showWebShopTabBar(const platform::ViewController& screen, bool shown)
{
    if (auto tabs = screen.tabBarController())
        tabs->tabBar()->setHidden(!shown);
}

} // namespace

std::shared_ptr<WebShopHome> WebShopHome::loadFromLayout()
{
    return std::make_shared<WebShopHome>();
}

WebShopHome::~YZMallImdexWebViewController()
{
    // The next web-shop screen registers the user again.
    if (auto* cache = WebShopSession::cache())
        cache->setIsValid(false);
}

void WebShopHome::loadView()
{
    // The builder is registered once under the layout name; later loads reuse it.
    if (!platform::LayoutBundle::hasLayout(kLayoutName))
        platform::LayoutBundle::registerLayout<WebShopHome>(kLayoutName,
                                                       std::function<platform::LayoutBundle::Objects(WebShopHome*)>(buildWebShopHome));
    auto objects = platform::LayoutBundle::load(kLayoutName, this);
    // viewDidLoad dereferences homePageWebView, so a layout that yields no views or does not set
    // it is replaced by a direct build.
    if (objects.empty() || !homePageWebView)
        objects = buildWebShopHome(this);
    // The first object is the root view, which fills the screen.
    setView(objects.front());
}

void WebShopHome::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    WebShopSession::whitenNavigationBarTitle(*this);
    // The delegate is set before the first load, so shouldStartLoad sees the first navigation too.
    homePageWebView->setDelegate(sharedAs<platform::WebViewDelegate>());
    std::weak_ptr<platform::WebView> web = homePageWebView;
    // The closure holds the web view weakly and reloads whatever page is current; didFinishLoad
    // ends the refresh.
    refreshHeader_ = platform::RefreshHeader::attach(*homePageWebView->scrollView(), [web] {
        if (auto page = web.lock())
            page->reload();
    });
    // The first load goes through loadRequestFromString, so the user is registered before any page
    // is requested.
    loadRequestFromString(platform::Settings::value("MallShopHomeUrl"));
}

void WebShopHome::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    showWebShopTabBar(*this, true);
}

void WebShopHome::viewDidAppear(bool animated)
{
    BaseViewController::viewDidAppear(animated);
    showWebShopTabBar(*this, true);
}

void WebShopHome::viewWillDisappear(bool animated)
{
    BaseViewController::viewWillDisappear(animated);
    // Hiding the tab bar on leaving means a pushed shop page shows without it.
    showWebShopTabBar(*this, false);
}

void WebShopHome::loadRequestFromString(const std::string& url)
{
    auto* cache = WebShopSession::cache();
    // Without a cache nothing is loaded, and there is no retry.
    if (!cache)
        return;
    if (cache->isValid()) {
        homePageWebView->loadRequest(url);
        return;
    }
    // Registration is asynchronous, and the callback holds the screen only weakly, so a screen
    // that is gone by then loads nothing.
    WebShopSession::registerCachedUser([weak = weak_from_this(), url](bool error) {
        auto self = std::static_pointer_cast<WebShopHome>(weak.lock());
        auto* shared = WebShopSession::cache();
        if (!self || !shared)
            return;
        // A guest may browse the home, but stays unregistered for shop pages.
        shared->setIsValid(!error && !shared->isGuest());
        // On error no page loads and the cache stays invalid, so the next call tries to register
        // again.
        if (!error)
            self->homePageWebView->loadRequest(url);
    });
}

bool WebShopHome::shouldStartLoad(platform::WebView& webView, const std::string& url, platform::WebNavigationType)
{
    using platform::text::endsWith;
    using platform::text::startsWith;
    // The home address always loads in place, so a reload or a pull-to-refresh stays on this
    // screen.
    if (url == platform::Settings::value("MallShopHomeUrl"))
        return true;
    // The prefix test matches https links as well as http links.
    if (startsWith(url, "http")) {
        if (endsWith(url, "common/prefetching"))
            return true;
        auto page = std::make_shared<YZCommonWebViewController>();
        page->commonWebViewUrl = url;
        if (auto stack = navigationController())
            stack->pushViewController(page, true);
        // Returning false cancels the navigation in this view; the pushed page loads the link
        // instead.
        return false;
    }
    // A link that is not a web link and carries no event loads normally. Any event other than
    // share_data from a shop page also loads, with nothing more done here.
    auto event = platform::WebShopClient::eventOf(url);
    // A bridge link of a page from anywhere else is never acted on.
    if (event && !WebShopSession::isShopPage(webView.url()))
        return false;
    if (event == "share_data") {
        auto data = platform::WebShopClient::shareData(url);
        // A missing or non-string field shows as empty text in the alert.
        auto text = [&](const char* key) {
            const auto& value = platform::json::member(data, key);
            return value.is_string() ? value.get<std::string>() : std::string();
        };
        auto alert = std::make_shared<platform::AlertView>(
            "数据已经获取到了,赶紧来分享吧", "title:" + text("title") + " \\n 链接: " + text("link") + " ",
            std::weak_ptr<platform::AlertViewDelegate>(), "好的");
        // The alert has no delegate, so "好的" only closes it, and the navigation still goes ahead.
        alert->show();
    }
    return true;
}

void WebShopHome::didStartLoad(platform::WebView&)
{
    // The network indicator goes on for each load and goes off again in didFinishLoad or
    // didFailLoad.
    platform::Application::shared().setNetworkActivityIndicatorVisible(true);
    setTitle("载入中...");
}

void WebShopHome::didFinishLoad(platform::WebView& webView)
{
    if (refreshHeader_)
        refreshHeader_->endRefreshing();
    platform::Application::shared().setNetworkActivityIndicatorVisible(false);
    // The web-shop client's page-load script runs after every finished load, the home page
    // included.
    webView.evaluateScript(platform::WebShopClient::pageLoadScript());
    setTitle(platform::Settings::value("MallWebTitle"));
}

void WebShopHome::didFailLoad(platform::WebView&, const std::string&)
{
    platform::Application::shared().setNetworkActivityIndicatorVisible(false);
    // On a failed load the title goes back to the shop title rather than keeping "载入中...".
    setTitle(platform::Settings::value("MallWebTitle"));
}
