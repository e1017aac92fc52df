/*
 * Shows one server page over the whole screen in a web view, with a 20-point strip in the app's
 * chosen colour over its top, and hides the navigation bar only while the screen is on show.
 * viewDidLoad builds the config bridge, the web view and the strip, and starts the load. The
 * bridge's getSetConfigData runs both when the screen is about to appear and after each finished
 * load, so the page gets it whichever of the two comes last. Navigations are watched for the close
 * command, which pops the screen, but every navigation is still allowed to load.
 */
#include "news/NetworkWebViewController.h"

#include "core/GetSetCondig.h"
#include "core/RQAppDelegate.h"
#include "news/PageLinkCommand.h"
#include "platform/ui/Device.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/WebView.h"

namespace {
// Run on each finished page so that a long press over the page's links brings up no touch callout.
constexpr const char* kNoTouchCallout = "document.body.style.webkitTouchCallout='none';";
}

void NetworkWebViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    bridge_ = std::make_shared<GetSetCondig>();
    // The bridge gets this screen before the first load starts, because both viewWillAppear and
    // didFinishLoad call into the bridge.
    bridge_->setCondigVC = std::static_pointer_cast<platform::ViewController>(shared_from_this());
    platform::Size screen = platform::Device::screenSize();
    webView_ = std::make_shared<platform::WebView>(platform::Rect{0, 0, screen.width, screen.height});
    webView_->setBackgroundColor(platform::Color::white());
    webView_->setDelegate(sharedAs<platform::WebViewDelegate>());
    view()->addSubview(webView_);
    // The address is loaded exactly as it stands, with no session token added, unlike the news
    // screens that use SessionTokenUrl.
    webView_->loadRequest(h5_urlStr);
    // Added after the web view, so it sits over the page's top 20 points.
    auto strip = std::make_shared<platform::View>(platform::Rect{0, 0, screen.width, 20});
    strip->setBackgroundColor(RQAppDelegate::getChooseColor());
    view()->addSubview(strip);
}

void NetworkWebViewController::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    // The bar is hidden here and shown again in viewWillDisappear, so the screen below gets its
    // bar back when this one leaves.
    if (auto stack = navigationController())
        stack->setNavigationBarHidden(true, animated);
    // webView_ exists here because viewDidLoad always runs before the first viewWillAppear.
    bridge_->getSetConfigData(*webView_);
}

void NetworkWebViewController::viewWillDisappear(bool animated)
{
    BaseViewController::viewWillDisappear(animated);
    if (auto stack = navigationController())
        stack->setNavigationBarHidden(false, animated);
}

bool NetworkWebViewController::shouldStartLoad(platform::WebView&, const std::string& url,
                                               platform::WebNavigationType type)
{
    // Only LinkClicked and Other navigations are checked for the close command; a navigation of
    // any other type loads without the check.
    bool examined = type == platform::WebNavigationType::LinkClicked || type == platform::WebNavigationType::Other;
    // The page closes the screen only while it shows: a page still loading
    // under a later screen must not pop that one.
    if (examined && PageLinkCommand::is(PageLinkCommand::Kind::Close, url)) {
        auto stack = navigationController();
        if (stack && stack->topViewController().get() == this)
            stack->popViewControllerAnimated(true);
    }
    // True even after a close command, so the page's own navigation is never cancelled here.
    return true;
}

// Shown over the view at each load start and hidden again on either finish or failure.
void NetworkWebViewController::didStartLoad(platform::WebView&) { progress_.show(view()); }

void NetworkWebViewController::didFinishLoad(platform::WebView& webView)
{
    progress_.hide();
    webView.evaluateScript(kNoTouchCallout);
    bridge_->getSetConfigData(webView);
}

void NetworkWebViewController::didFailLoad(platform::WebView&, const std::string&) { progress_.hide(); }
