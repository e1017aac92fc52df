/*
 * Shows a channel's server page in a web view whose frame depends on the opener's tag, and each
 * address it loads goes out with the session token through SessionTokenUrl. viewDidLoad builds the
 * bridge and the view and loads newsWebUrl only when one is set; the channel pagers call
 * classloadRequestWithUrl instead. Tapped links are cancelled in the view and handed to
 * NewsWebViewController::openTappedLink. After each load the page's own title becomes the screen's
 * title, and the bridge runs again.
 */
#include "news/NewsClassWebViewController.h"

#include "core/GetSetCondig.h"
#include "core/SessionTokenUrl.h"
#include "news/NewsWebViewController.h"
#include "platform/ui/Device.h"
#include "platform/ui/WebView.h"

namespace {
// Server pages must not offer the phone's own long-press menu over their links.
constexpr const char* kNoTouchCallout = "document.body.style.webkitTouchCallout='none';";
// The title used when the page's document.title comes back empty.
constexpr const char* kUntitledPage = "浏览器";
} // namespace

void NewsClassWebViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    bridge_ = std::make_shared<GetSetCondig>();
    bridge_->setCondigVC = std::static_pointer_cast<platform::ViewController>(shared_from_this());
    // Made without a frame; classloadRequestWithUrl gives it one before the channel page loads.
    webView_ = std::make_shared<platform::WebView>();
    webView_->setBackgroundColor(platform::Color::white());
    webView_->setDelegate(sharedAs<platform::WebViewDelegate>());
    view()->addSubview(webView_);
    if (!newsWebUrl.empty())
        webView_->loadRequest(SessionTokenUrl::appendingToken(newsWebUrl));
}

void NewsClassWebViewController::classloadRequestWithUrl(const std::string& url, const std::string& tag)
{
    // Calling view() first makes sure viewDidLoad has run, so webView_ exists before its frame is
    // set.
    view();
    platform::Size screen = platform::Device::screenSize();
    // A service page starts under the service list's bar, 99 points down, and ends at the bottom of the screen.
    double below = tag == kServiceTag ? 99 : 150;
    // Any tag other than kServiceTag, kNewsTag included, takes 150 points off. For example, a
    // 667-point-high screen gives a 568-point page for Service and a 517-point page for every
    // other tag.
    webView_->setFrame({0, 0, screen.width, screen.height - below});
    webView_->loadRequest(SessionTokenUrl::appendingToken(url));
    webView_->setScalesPageToFit(true);
}

void NewsClassWebViewController::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    bridge_->getSetConfigData(*webView_);
}

bool NewsClassWebViewController::shouldStartLoad(platform::WebView&, const std::string& url,
                                                 platform::WebNavigationType type)
{
    // Only taps are intercepted; a navigation of any other type loads in place.
    if (type != platform::WebNavigationType::LinkClicked)
        return true;
    NewsWebViewController::openTappedLink(*this, *bridge_, url);
    // The tap is cancelled in the web view because openTappedLink has already acted on it.
    return false;
}

void NewsClassWebViewController::didStartLoad(platform::WebView&) { progress_.show(view()); }

void NewsClassWebViewController::didFinishLoad(platform::WebView& webView)
{
    progress_.hide();
    webView.evaluateScript(kNoTouchCallout);
    std::string title = webView.evaluateScript("document.title");
    // The fixed fallback title is used whenever the page reports none.
    setTitle(title.empty() ? kUntitledPage : title);
    bridge_->getSetConfigData(webView);
}

void NewsClassWebViewController::didFailLoad(platform::WebView&, const std::string&) { progress_.hide(); }
