/*
 * Shows a given server address in a full-screen web view under a titled back bar. viewDidLoad
 * wires a GetSetCondig back to this screen and loads urlStr; after each load didFinishLoad turns
 * off the long-press callout and runs the session script, and shouldStartLoad turns one tapped
 * link on the outlet's pages into a push of the coin store.
 */
#include "local/FoundUpViewController.h"

#include "core/GetSetCondig.h"
#include "core/ScreenFactory.h"
#include "core/SessionTokenUrl.h"
#include "news/PageLinkCommand.h"
#include "platform/ui/Device.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/WebView.h"

void FoundUpViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    getSetCondig = std::make_shared<GetSetCondig>();
    // The helper is made and pointed at this screen before the load, so didFinishLoad finds it
    // ready.
    getSetCondig->setCondigVC = shared_from_this();
    setBackTitle(titleStr, true);
    const auto screen = platform::Device::screenSize();
    foundWebView = std::make_shared<platform::WebView>(platform::Rect{0, 0, screen.width, screen.height});
    foundWebView->setBackgroundColor(platform::Color::white());
    // The delegate is set before loadRequest so the first load already reaches shouldStartLoad and
    // didFinishLoad.
    foundWebView->setDelegate(sharedAs<platform::WebViewDelegate>());
    foundWebView->setScalesPageToFit(true);
    view()->addSubview(foundWebView);
    foundWebView->loadRequest(urlStr);
}

bool FoundUpViewController::shouldStartLoad(platform::WebView& webView, const std::string& url,
                                            platform::WebNavigationType type)
{
    // Only a link the reader taps on one of the outlet's pages can be a command.
    if (type != platform::WebNavigationType::LinkClicked || !SessionTokenUrl::isOutletPage(webView.url()) ||
        !PageLinkCommand::is(PageLinkCommand::Kind::JumpToIntegralIndex, url))
        return true;
    if (auto stack = navigationController())
        stack->pushViewController(ScreenFactory::make("OrangeCoinStoreViewController"), true);
    // The command link is dropped even when there is no navigation stack to push onto.
    return false;
}

void FoundUpViewController::didFinishLoad(platform::WebView& webView)
{
    webView.evaluateScript("document.body.style.webkitTouchCallout='none';");
    getSetCondig->getSetConfigData(webView);
}
