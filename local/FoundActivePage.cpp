/*
 * Hosts an activity's server page in a web view under a custom 64-point top bar, shared by the
 * vote and sign-up pages. A subclass's set-up must call makeBridge first, because it supplies a
 * default activity and the session bridge that loadPage, addTopBar, didFinishLoad and
 * followSessionLink all dereference. loadPage records the tokenised address in pageUrl_, and a
 * share later hands on that address cut before its token. addTopBar builds shareDic_, the item
 * reference that both the share sheet and the share result report need.
 */
#include "local/FoundActivePage.h"

#include "core/ActionSheetView.h"
#include "core/CommonInstance.h"
#include "core/ContentRefDic.h"
#include "core/ContentTypeValue.h"
#include "core/GetSetCondig.h"
#include "core/LoginViewController.h"
#include "core/SessionTokenUrl.h"
#include "core/ShareImage.h"
#include "news/ComListViewController.h"
#include "news/NavigationView.h"
#include "news/PageLinkCommand.h"
#include "platform/foundation/WeakCall.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/WebView.h"
#include "platform/ui/Window.h"

namespace {

// Run after every load: this WebKit style stops a long press in the page from raising the system
// callout menu.
constexpr const char* kActivePageNoTouchCallout = "document.body.style.webkitTouchCallout='none';";

} // namespace

FoundActivePage::~FoundActivePage() = default;

// Always replaces the record with a new one, which has no ActivityType.
void FoundActivePage::setActivity(const std::string& url, const std::string& id, const std::string& imageUrl,
                                  const std::string& title, const std::string& description)
{
    foundActiveVO_ = FoundActiveVO::make(url, id, imageUrl, title, description);
}

std::string FoundActivePage::pageAddress(const std::string& activeUrl)
{
    return SessionTokenUrl::appendingToken(activeUrl);
}

// Example: for "p?AToken=1&Token=2", the first match sits inside "AToken=" after 'A' and is
// skipped. The second follows '&', so the result is "p?AToken=1&". With no such match, the address
// comes back whole.
std::string FoundActivePage::shareAddress(const std::string& pageAddress)
{
    // Only a "Token" parameter counts: a name that merely ends in "Token" is
    // the page's own.
    for (std::size_t at = pageAddress.find("Token="); at != std::string::npos;
         at = pageAddress.find("Token=", at + 1)) {
        // A match at position 0 has no character in front of it, so it can never count as a
        // parameter.
        if (at > 0 && (pageAddress[at - 1] == '?' || pageAddress[at - 1] == '&'))
            return pageAddress.substr(0, at);
    }
    return pageAddress;
}

// The activity is filled in when no opener set one, so later reads of its fields never go through
// a null pointer. shared_from_this needs the page to be owned by a shared_ptr already.
void FoundActivePage::makeBridge()
{
    if (!foundActiveVO_)
        foundActiveVO_ = std::make_shared<FoundActiveVO>();
    getSetCondig_ = std::make_shared<GetSetCondig>();
    getSetCondig_->setCondigVC = std::static_pointer_cast<platform::ViewController>(shared_from_this());
}

void FoundActivePage::loadPage(const platform::Rect& frame)
{
    foundWebView_ = std::make_shared<platform::WebView>(frame);
    foundWebView_->setBackgroundColor(platform::Color::white());
    foundWebView_->setDelegate(sharedAs<platform::WebViewDelegate>());
    view()->addSubview(foundWebView_);
    // Kept so that the share address is cut from the very address that was loaded.
    pageUrl_ = pageAddress(foundActiveVO_->ActiveUrl);
    foundWebView_->loadRequest(pageUrl_);
    foundWebView_->setScalesPageToFit(true);
}

void FoundActivePage::addTopBar(bool accord, bool display)
{
    // Depends on makeBridge having run, because it reads the activity's ID. The content type is
    // passed as its decimal text.
    shareDic_ = std::make_shared<nlohmann::json>(
        ContentRefDic::make(foundActiveVO_->ActiveID, std::to_string(ContentTypeValue::Activity)));
    navView_ = NavigationView::create({0, 0, 320, 64}, *shareDic_, accord, display);
    // The bar holds the page only through a weak_ptr.
    navView_->setDelegate(std::weak_ptr<NavDelegate>(sharedAs<NavDelegate>()));
    view()->addSubview(navView_);
}

void FoundActivePage::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    // The page draws its own top bar, so the stack's bar stays hidden while the page shows and
    // comes back when it leaves.
    if (auto stack = navigationController())
        stack->setNavigationBarHidden(true);
}

void FoundActivePage::viewWillDisappear(bool animated)
{
    BaseViewController::viewWillDisappear(animated);
    if (auto stack = navigationController())
        stack->setNavigationBarHidden(false);
}

// Runs after each finished load, so the bridge passes the configuration to the page again on every
// navigation inside it.
void FoundActivePage::didFinishLoad(platform::WebView& webView)
{
    webView.evaluateScript(kActivePageNoTouchCallout);
    getSetCondig_->getSetConfigData(webView);
}

bool FoundActivePage::followSessionLink(const std::string& link)
{
    // The token check runs whether or not a session exists. Returning true tells the caller that
    // the link was handled, even when no list opens.
    if (PageLinkCommand::is(PageLinkCommand::Kind::CommentList, link)) {
        getSetCondig_->getUserinfoRequestData();
        if (CommonInstance::instance().isLogin)
            showRecommentList();
        return true;
    }
    if (PageLinkCommand::isTokenCheck(link)) {
        getSetCondig_->getUserinfoRequestData();
        return true;
    }
    return false;
}

// Does nothing when the page is not on a navigation stack, and neither does backAction.
void FoundActivePage::push(const std::shared_ptr<platform::ViewController>& screen)
{
    if (auto stack = navigationController())
        stack->pushViewController(screen, true);
}

void FoundActivePage::backAction()
{
    if (auto stack = navigationController())
        stack->popViewControllerAnimated(true);
}

void FoundActivePage::loginAction()
{
    push(std::make_shared<LoginViewController>());
}

void FoundActivePage::showRecommentList()
{
    auto comments = std::make_shared<ComListViewController>();
    comments->pushTag = ComListViewController::kActivityTag;
    comments->tagID = foundActiveVO_->ActiveID;
    push(comments);
}

void FoundActivePage::shareAction()
{
    // A new sheet is made on each tap. Its button callback is bound through weakCall rather than
    // holding the page, and the sheet goes on the key window so that it covers the top bar as
    // well.
    shareView_ = ActionSheetView::create("分享至", 0, false);
    shareView_->btnClick = platform::weakCall(this, &FoundActivePage::shareWithTitle);
    if (auto window = platform::Application::shared().keyWindow())
        window->addSubview(shareView_);
}

void FoundActivePage::shareWithTitle(int index)
{
    // Both are missing until the share sheet has been opened and addTopBar has run.
    if (!shareView_ || !shareDic_)
        return;
    // An empty address or a failed download leaves the sheet's own picture.
    auto image = ShareImage::download(foundActiveVO_->ActiveImgUrl);
    shareView_->shareToSocialPlatform(index, foundActiveVO_->ActiveTitle, foundActiveVO_->ActiveDes, image,
                                      shareAddress(pageUrl_),
                                      std::static_pointer_cast<platform::ViewController>(shared_from_this()), shareDic_);
}

// The share is reported with the same item reference the top bar was given.
void FoundActivePage::didFinishShare(const platform::ShareResponse& response)
{
    if (shareDic_)
        ActionSheetView::finishShare(response, *shareDic_, std::nullopt);
}
