/*
 * Shows one web page and routes the reader's taps away from it. When the view loads, the address
 * gets the session token, a share button is added if the address asks for one, and the page starts
 * loading. Any navigation other than a link click loads in place. A clicked link goes to
 * openTappedLink and is never loaded here. Each finished load records the page's title, address,
 * first image and text. The share sheet later sends these on, with the address stripped of its
 * token.
 */
#include "news/NewsWebViewController.h"

#include "core/ActionSheetView.h"
#include "core/ContentRefDic.h"
#include "core/GetSetCondig.h"
#include "core/SessionTokenUrl.h"
#include "core/ShareImage.h"
#include "core/UINavigationItem_margin.h"
#include "news/NetworkWebViewController.h"
#include "news/PageLinkCommand.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/WeakCall.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Device.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/WebView.h"
#include "platform/ui/Window.h"

namespace {

constexpr const char* kNoTouchCallout = "document.body.style.webkitTouchCallout='none';";
constexpr const char* kFirstImageScript =
    "var images = document.getElementsByTagName('img');images[0].src.toString();";
// Only pages that ask for it offer a share.
constexpr const char* kShareMark = "app=brevanto";

// The page's address without the session token the app added: the link a
// share hands on must be the page itself, never the reader's session.
std::string withoutToken(const std::string& url)
{
    std::size_t hash = url.find('#');
    std::string fragment = hash == std::string::npos ? "" : url.substr(hash);
    std::string rest = url.substr(0, hash);
    std::size_t question = rest.find('?');
    // An address with no query has no token, so it comes back unchanged, fragment included.
    if (question == std::string::npos)
        return url;
    std::string query;
    // Only an item whose key is exactly "Token" is dropped. An item with no "=" is compared whole,
    // so a bare "Token" is dropped too.
    for (const std::string& item : platform::text::split(rest.substr(question + 1), "&"))
        if (item.substr(0, item.find('=')) != "Token")
            query += (query.empty() ? "" : "&") + item;
    // If every item was a token, the "?" goes as well.
    return rest.substr(0, question) + (query.empty() ? "" : "?" + query) + fragment;
}

} // namespace

void NewsWebViewController::openTappedLink(BaseViewController& from, GetSetCondig& bridge, const std::string& link)
{
    // The token check comes before the navigation stack is looked up, so it runs even on a screen
    // that is not in a stack.
    if (PageLinkCommand::isTokenCheck(link)) {
        bridge.getUserinfoRequestData();
        return;
    }
    auto stack = from.navigationController();
    if (!stack)
        return;
    if (PageLinkCommand::is(PageLinkCommand::Kind::FullScreen, link)) {
        auto page = std::make_shared<NetworkWebViewController>();
        page->h5_urlStr = link;
        stack->pushViewController(page, true);
        return;
    }
    auto page = std::make_shared<NewsWebViewController>();
    page->newsWebUrl = link;
    stack->pushViewController(page, true);
}

// The bridge and the web view are made here. viewWillAppear and the load callbacks dereference
// them, so they depend on this method having run first.
void NewsWebViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    bridge_ = std::make_shared<GetSetCondig>();
    bridge_->setCondigVC = std::static_pointer_cast<platform::ViewController>(shared_from_this());
    setBackTitle(pushTitle, true);
    contentRef_ = std::make_shared<nlohmann::json>(ContentRefDic::make("0", "0"));
    // The share mark is looked for in the address exactly as the opener set it, before the token
    // is added below.
    if (newsWebUrl.find(kShareMark) != std::string::npos) {
        auto share = std::make_shared<platform::Button>(platform::Rect{0, 0, 41, 29});
        share->setBackgroundImage(platform::Image::named("shareBtnImg"));
        share->addAction(platform::ControlEvent::TouchUpInside,
                         platform::weakCall(this, &NewsWebViewController::shareAction));
        UINavigationItem_margin::setRightBarButtonItem(navigationItem(), std::make_shared<platform::BarButtonItem>(share));
    }
    platform::Size screen = platform::Device::screenSize();
    webView_ = std::make_shared<platform::WebView>(platform::Rect{0, 0, screen.width, screen.height});
    webView_->setBackgroundColor(platform::Color::white());
    webView_->setDelegate(sharedAs<platform::WebViewDelegate>());
    // newsWebUrl is overwritten and holds the token from here on.
    newsWebUrl = SessionTokenUrl::appendingToken(newsWebUrl);
    webView_->loadRequest(newsWebUrl);
    view()->addSubview(webView_);
    webView_->setScalesPageToFit(true);
}

void NewsWebViewController::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    // This runs again on every appearance, not only after a load, so the page's session setup
    // follows a return from a pushed screen.
    bridge_->getSetConfigData(*webView_);
}

bool NewsWebViewController::shouldStartLoad(platform::WebView&, const std::string& url,
                                            platform::WebNavigationType type)
{
    // Initial loads, redirects and script navigations load normally. Only a reader's link tap is
    // taken over and cancelled.
    if (type != platform::WebNavigationType::LinkClicked)
        return true;
    openTappedLink(*this, *bridge_, url);
    return false;
}

void NewsWebViewController::didStartLoad(platform::WebView&) { progress_.show(view()); }

void NewsWebViewController::didFinishLoad(platform::WebView& webView)
{
    progress_.hide();
    // These values stay empty until the first load finishes, so a share made earlier sends empty
    // title, link, image and text. The link is the current address, token included, and
    // withoutToken strips it at share time.
    shareTitle_ = webView.evaluateScript("document.title");
    shareLink_ = webView.url();
    firstImage_ = webView.evaluateScript(kFirstImageScript);
    shareText_ = webView.evaluateScript("document.body.innerText");
    webView.evaluateScript(kNoTouchCallout);
    bridge_->getSetConfigData(webView);
}

void NewsWebViewController::didFailLoad(platform::WebView&, const std::string&) { progress_.hide(); }

void NewsWebViewController::shareAction()
{
    actionSheet_ = ActionSheetView::create("分享至", 0, false);
    actionSheet_->btnClick = platform::weakCall(this, &NewsWebViewController::shareWithTitle);
    if (auto window = platform::Application::shared().keyWindow())
        window->addSubview(actionSheet_);
}

void NewsWebViewController::shareWithTitle(int index)
{
    // A share choice with no sheet open does nothing.
    if (!actionSheet_)
        return;
    auto image = ShareImage::download(firstImage_);
    // The link also becomes the sheet's news id, so the share is keyed by the address without the
    // token.
    std::string link = withoutToken(shareLink_);
    actionSheet_->newsId = link;
    actionSheet_->shareToSocialPlatform(index, shareTitle_, shareText_, image, link,
                                        std::static_pointer_cast<platform::ViewController>(shared_from_this()),
                                        contentRef_);
}

void NewsWebViewController::didFinishShare(const platform::ShareResponse& response)
{
    ActionSheetView::finishShare(response, *contentRef_, "0");
}
