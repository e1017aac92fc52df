/*
 * Shows one article's server page under a toolbar of comment and like counts that slides away
 * while reading down, and handles the toolbar's actions: the comment list, like, favourite, share
 * and font size. viewDidLoad builds the page, the coloured strip and the toolbar from the record
 * and its content reference. viewWillAppear fetches the counts again and runs the config bridge. A
 * like is sent blocking; when its reply says the like was taken, the shown count goes up at once
 * and the counts are fetched again. The favourite goes out through a ColTubView. Taps inside the
 * page are routed to the comment list, a token check, an article link or the generic link opener.
 */
#include "news/NewsDetaViewController.h"

#include <cstdio>

#include "core/CommonInstance.h"
#include "core/ConnectionManager.h"
#include "core/ContentRefDic.h"
#include "core/GetSetCondig.h"
#include "core/LoginViewController.h"
#include "core/MessageTool.h"
#include "core/RQAppDelegate.h"
#include "core/SessionTokenUrl.h"
#include "core/UrlValue.h"
#include "core/UserActionForm.h"
#include "core/UserActionReply.h"
#include "news/ArticleReadLink.h"
#include "news/ArticleShareSheet.h"
#include "news/ColTubView.h"
#include "news/ComListViewController.h"
#include "news/CommentPostForm.h"
#include "news/NewsDefaultViewController.h"
#include "news/NewsDetailsView.h"
#include "news/NewsTypeCode.h"
#include "news/NewsWebViewController.h"
#include "news/PageLinkCommand.h"
#include "news/ReplyView.h"
#include "platform/clients/AnalyticsClient.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/WeakCall.h"
#include "platform/net/FormRequest.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/Application.h"
#include "platform/ui/Device.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/WebView.h"
#include "platform/ui/Window.h"

namespace json = platform::json;

namespace {

// The UserDefaults key holding the chosen font word, one of the words in kArticleFontChoices.
constexpr const char* kArticleFontKey = "newsFontFlg";
constexpr const char* kArticleNoTouchCallout = "document.body.style.webkitTouchCallout='none';";
// The font words in the menu's order, with their factors.
struct ArticleFontChoice {
    const char* word;
    double factor;
};
// The order matches the three buttons of the font sheet in fontSizeAction, so a button index picks
// its entry directly.
constexpr ArticleFontChoice kArticleFontChoices[] = {{"big", 1.2}, {"middle", 1.0}, {"small", 0.8}};

// The factor of the stored font word; 1.0 for none or a word the app does not know.
double storedArticleFontFactor()
{
    const std::string word = platform::UserDefaults::standard().stringForKey(kArticleFontKey).value_or("");
    for (const auto& choice : kArticleFontChoices)
        if (word == choice.word)
            return choice.factor;
    return 1.0;
}

// A count as the toolbar shows it: a record that has none yet shows 0, so
// that its badge stays for the count the server sends.
std::string articleBadgeText(const std::string& count) { return count.empty() ? "0" : count; }

} // namespace

void NewsDetaViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    // A screen pushed without a record gets an empty one, so the rest of this method and later
    // callbacks always have a record to read.
    if (!newsListVO_)
        newsListVO_ = std::make_shared<NewsListVO>();
    bridge_ = std::make_shared<GetSetCondig>();
    bridge_->setCondigVC = std::static_pointer_cast<platform::ViewController>(shared_from_this());
    platform::AnalyticsClient::event("ArticleRead", {{"ArticleRead", newsListVO_->newsID}}, true);
    // The observer captures only a weak pointer, so a notification that arrives after the screen
    // is gone does nothing.
    std::weak_ptr<NewsDetaViewController> weak = std::static_pointer_cast<NewsDetaViewController>(shared_from_this());
    loginObserver_ = platform::NotificationCenter::defaultCenter().addObserver(
        "voteloginSuccess", [weak](const platform::Notification&) {
            if (auto page = weak.lock())
                page->voteloginSuccess();
        });
    // The first offset compared against in scrollViewDidScroll.
    lastOffset_ = 0;
    // Built once from the record and shared by like, favourite and share, so all three send the
    // same reference.
    contentRef_ = std::make_shared<nlohmann::json>(ContentRefDic::forArticle(*newsListVO_));
    favouriteSender_ = std::make_shared<ColTubView>();
    // Read here and again after each load, so a font stored since the last load applies the next
    // time the page loads.
    fontFactor_ = storedArticleFontFactor();

    const platform::Size screen = platform::Device::screenSize();
    webView_ = std::make_shared<platform::WebView>(platform::Rect{0, 0, screen.width, screen.height});
    webView_->setBackgroundColor(platform::Color::white());
    webView_->setDelegate(sharedAs<platform::WebViewDelegate>());
    view()->addSubview(webView_);
    // The article address goes out with the session token.
    webView_->loadRequest(SessionTokenUrl::appendingToken(newsListVO_->newsUrl));
    webView_->setScalesPageToFit(true);

    auto strip = std::make_shared<platform::View>(platform::Rect{0, 0, screen.width, 20});
    strip->setBackgroundColor(RQAppDelegate::getChooseColor());
    view()->addSubview(strip);

    // Its centre is set by placeToolbar(false), which puts it just below the screen's bottom edge
    // until a scroll shows it.
    detailsView_ = std::make_shared<NewsDetailsView>(platform::Rect{0, 0, screen.width, kToolbarHeight});
    detailsView_->setBackgroundColor(platform::Color::clear());
    placeToolbar(false);
    detailsView_->assignmentWithComment(articleBadgeText(newsListVO_->newsCommentCount), articleBadgeText(newsListVO_->newsZambiaCount));
    detailsView_->setDelegate(std::weak_ptr<NewsDetailsDelegate>(sharedAs<NewsDetailsDelegate>()));
    view()->addSubview(detailsView_);

    // This screen receives the page's scroll events so that it can slide the toolbar.
    webView_->scrollView()->setDelegate(std::weak_ptr<platform::ScrollViewDelegate>(sharedAs<platform::ScrollViewDelegate>()));
}

void NewsDetaViewController::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    // Hidden without animation here and restored in viewWillDisappear.
    if (auto stack = navigationController())
        stack->setNavigationBarHidden(true);
    // The counts are fetched each time the screen appears, for example after coming back from the
    // comment list.
    getNewsDetaCountRequest();
    bridge_->getSetConfigData(*webView_);
}

void NewsDetaViewController::viewWillDisappear(bool animated)
{
    BaseViewController::viewWillDisappear(animated);
    if (auto stack = navigationController())
        stack->setNavigationBarHidden(false);
}

void NewsDetaViewController::placeToolbar(bool shown)
{
    const platform::Size screen = platform::Device::screenSize();
    const double half = kToolbarHeight / 2;
    // With toolbar height h, the centre sits at screenHeight - h/2 when shown, resting on the
    // bottom edge, or at screenHeight + h/2 when hidden, just off screen.
    detailsView_->setCenter({screen.width / 2, shown ? screen.height - half : screen.height + half});
}

void NewsDetaViewController::scrollViewDidScroll(platform::ScrollView& scrollView)
{
    // Only the page's own scroll view moves the toolbar and updates lastOffset_.
    if (webView_ && &scrollView == webView_->scrollView().get()) {
        const double y = scrollView.contentOffset().y;
        // Reading on down the page hides the toolbar; any move back shows it.
        placeToolbar(!(lastOffset_ < y));
        lastOffset_ = y;
    }
    // Checked after the update against the stored offset, so a page resting at exactly -20 always
    // shows the toolbar.
    if (lastOffset_ == -20)
        placeToolbar(true);
}

std::shared_ptr<platform::FormRequest> NewsDetaViewController::countsRequest(const NewsListVO& item,
                                                                           ScreenRequests& requests)
{
    auto id = UrlValue::inPath(item.newsID);
    // When UrlValue::inPath rejects the id, nothing is sent: the progress is hidden, the error is
    // shown and nullptr is returned.
    if (!id) {
        requests.hideProgress();
        MessageTool::showMessage("系统错误", true);
        return nullptr;
    }
    // The id goes in the path, and the group index and login token go in as escaped query values.
    const std::string url = platform::Settings::value("CmsWebApiBaseUrl") + "Article/GetArticle/" + *id +
                            "?NewsPaperGroupIdx=" + UrlValue::inQuery(platform::Settings::value("NewspaperGroupIdx")) +
                            "&Token=" + UrlValue::inQuery(CommonInstance::instance().userBean.loginToken);
    auto request = ConnectionManager::getFormDataRequestOfEscapedUrl(url);
    request->setRequestMethod("GET");
    // Added to the screen's request set before it is returned to the caller to start.
    requests.add(request);
    return request;
}

void NewsDetaViewController::getNewsDetaCountRequest()
{
    auto request = countsRequest(*newsListVO_, requests_);
    // countsRequest has already shown the error when it refuses the id.
    if (!request)
        return;
    request->onFinished = platform::weakCall(this, &NewsDetaViewController::requestNewsDetaCountFinished);
    request->onFailed = platform::weakCall(this, &NewsDetaViewController::requestNewsDetaCountFailed);
    request->startAsynchronous();
}

void NewsDetaViewController::requestNewsDetaCountFinished(platform::FormRequest& request)
{
    auto reply = json::parse(request.responseString());
    // A reply that does not parse, or is not an object, leaves the counts as they are.
    if (!reply || !reply->is_object())
        return;
    // Only a count the reply carries replaces the one shown.
    const auto& comments = json::member(*reply, "CommentCount");
    const auto& likes = json::member(*reply, "ZambiaCount");
    if (!comments.is_null())
        newsListVO_->newsCommentCount = json::textValue(comments);
    if (!likes.is_null())
        newsListVO_->newsZambiaCount = json::textValue(likes);
    // The toolbar is redrawn only when at least one of the two counts arrived.
    if (!comments.is_null() || !likes.is_null())
        showCounts();
}

void NewsDetaViewController::requestNewsDetaCountFailed(platform::FormRequest&)
{
    requests_.hideProgress();
    MessageTool::showMessage("系统错误", true);
}

void NewsDetaViewController::showCounts()
{
    detailsView_->assignmentWithComment(articleBadgeText(newsListVO_->newsCommentCount), articleBadgeText(newsListVO_->newsZambiaCount));
}

void NewsDetaViewController::didFinishLoad(platform::WebView& webView)
{
    requests_.hideProgress();
    webView.evaluateScript(kArticleNoTouchCallout);
    // The stored font word is read again and sent to the page's fontZoom script, so every page
    // loaded gets the chosen size.
    fontFactor_ = storedArticleFontFactor();
    changeFont(fontFactor_);
    bridge_->getSetConfigData(webView);
}

void NewsDetaViewController::didFailLoad(platform::WebView&, const std::string&) { requests_.hideProgress(); }

void NewsDetaViewController::changeFont(double factor)
{
    char script[64];
    // %f prints six decimals, so a factor of 1.2 gives "fontZoom(1.200000);", well within the
    // 64-byte buffer.
    std::snprintf(script, sizeof script, "fontZoom(%f);", factor);
    webView_->evaluateScript(script);
}

void NewsDetaViewController::fontSizeAction()
{
    auto sheet = std::make_shared<platform::ActionSheet>(
        "请选择正文字体", std::weak_ptr<platform::ActionSheetDelegate>(sharedAs<platform::ActionSheetDelegate>()), "取消",
        "", std::vector<std::string>{"大", "中", "小"});
    // The tag lets actionSheetClickedButtonAtIndex ignore any other sheet that has this screen as
    // its delegate.
    sheet->setTag(kFontSheetTag);
    if (auto window = platform::Application::shared().keyWindow())
        sheet->showInView(window);
}

void NewsDetaViewController::actionSheetClickedButtonAtIndex(platform::ActionSheet& sheet, int buttonIndex)
{
    if (sheet.tag() != kFontSheetTag)
        return;
    auto& defaults = platform::UserDefaults::standard();
    // Indices 0 to 2 are the three font buttons; any other index saves nothing and only applies
    // the current factor to the page again.
    if (buttonIndex >= 0 && buttonIndex < 3) {
        const ArticleFontChoice& choice = kArticleFontChoices[buttonIndex];
        // Choosing the word already stored changes nothing.
        if (defaults.stringForKey(kArticleFontKey).value_or("") == choice.word)
            return;
        defaults.setObject(kArticleFontKey, choice.word);
        fontFactor_ = choice.factor;
        // Saved before the page is rescaled, so a later load reads the new word.
        defaults.synchronize();
        changeFont(fontFactor_);
        return;
    }
    defaults.synchronize();
    changeFont(fontFactor_);
}

void NewsDetaViewController::backAction()
{
    // With the tag PUSH the screen is dismissed; otherwise it is popped off the navigation stack.
    if (pushTag_ == "PUSH") {
        dismissViewControllerAnimated(true);
        return;
    }
    if (auto stack = navigationController())
        stack->popViewControllerAnimated(true);
}

// Pushes the login screen and returns true when no one is logged in, and the caller then stops.
bool NewsDetaViewController::pushLoginWithoutSession()
{
    if (CommonInstance::instance().isLogin)
        return false;
    push(std::make_shared<LoginViewController>());
    return true;
}

void NewsDetaViewController::commDetailAction()
{
    if (pushLoginWithoutSession())
        return;
    showRecommentList();
}

void NewsDetaViewController::showRecommentList()
{
    auto list = std::make_shared<ComListViewController>();
    // The list and this screen hold the same record object.
    list->newsListVO = newsListVO_;
    push(list);
}

void NewsDetaViewController::thumbUpAction()
{
    if (pushLoginWithoutSession())
        return;
    userBehaviorActions(platform::Settings::value("CmsWebApiBaseUrl") + "Article/PostArticleZambia", *contentRef_);
}

void NewsDetaViewController::userBehaviorActions(const std::string& url, const nlohmann::json& reference)
{
    // The progress is shown first because the request runs synchronously and blocks until it ends.
    requests_.showProgress();
    auto request = UserActionForm::makeRequest(url, reference);
    request->onFinished = platform::weakCall(this, &NewsDetaViewController::requestUserActionFinished);
    request->onFailed = platform::weakCall(this, &NewsDetaViewController::requestUserActionFailed);
    request->startSynchronous();
}

void NewsDetaViewController::requestUserActionFinished(platform::FormRequest& request)
{
    auto reply = CommentPostForm::readAnswer(requests_, request);
    if (!reply)
        return;
    // When the like is taken, the shown count goes up by one at once (for example "12" becomes
    // "13"), and a fresh counts request also starts to bring the server's figures.
    if (CommentPostForm::likeTaken(*reply)) {
        getNewsDetaCountRequest();
        newsListVO_->newsZambiaCount = std::to_string(json::intValue(nlohmann::json(newsListVO_->newsZambiaCount)) + 1);
        showCounts();
    }
    // The server's message is shown whether or not the like was taken.
    MessageTool::showMessage(reply->message, true);
}

void NewsDetaViewController::requestUserActionFailed(platform::FormRequest& request)
{
    requests_.hideProgress();
    MessageTool::showMessage(CommentPostForm::failureText(request), true);
}

void NewsDetaViewController::collectionAction()
{
    if (pushLoginWithoutSession())
        return;
    // Sent through the ColTubView made in viewDidLoad rather than through this screen's callbacks,
    // so the toolbar counts do not change here.
    favouriteSender_->userBehaviorActions(platform::Settings::value("CmsWebApiBaseUrl") + "Article/PostCollection",
                                          *contentRef_);
}

void NewsDetaViewController::shareAction()
{
    // share_ shows its choices and calls shareWithTitle with the index of the one chosen.
    share_.open(platform::weakCall(this, &NewsDetaViewController::shareWithTitle));
}

void NewsDetaViewController::shareWithTitle(int index)
{
    share_.share(index, *newsListVO_, std::static_pointer_cast<platform::ViewController>(shared_from_this()), contentRef_);
}

void NewsDetaViewController::didFinishShare(const platform::ShareResponse& response)
{
    ArticleShareSheet::finishWeibo(response, *contentRef_, *newsListVO_);
}

void NewsDetaViewController::voteloginSuccess()
{
    // Reloads the article page when the vote-login notification arrives.
    if (webView_)
        webView_->reload();
}

bool NewsDetaViewController::shouldStartLoad(platform::WebView&, const std::string& url,
                                             platform::WebNavigationType type)
{
    // Only taps are routed; a navigation of any other type loads as normal.
    if (type != platform::WebNavigationType::LinkClicked)
        return true;
    // The comment-list link refreshes the user info through the bridge and opens the list only for
    // a reader who is logged in; in either case the tap never loads.
    if (PageLinkCommand::is(PageLinkCommand::Kind::CommentList, url)) {
        bridge_->getUserinfoRequestData();
        if (CommonInstance::instance().isLogin)
            showRecommentList();
        return false;
    }
    if (PageLinkCommand::isTokenCheck(url)) {
        bridge_->getUserinfoRequestData();
        return false;
    }
    // An article link that openArticleReadLink cannot use falls through to the generic opener.
    if (PageLinkCommand::is(PageLinkCommand::Kind::ArticleRead, url) && openArticleReadLink(url))
        return false;
    NewsWebViewController::openTappedLink(*this, *bridge_, url);
    return false;
}

bool NewsDetaViewController::openArticleReadLink(const std::string& link)
{
    auto record = ArticleReadLink::read(link);
    // The id goes into request paths: a link whose id is not digits is an ordinary link.
    if (!UrlValue::inPath(record->newsID))
        return false;
    // A special topic opens the topic list the same way NewsDefaultViewController::topicList
    // builds it; any other type opens another article screen for the record.
    if (json::intValue(nlohmann::json(record->newsType)) == NewsTypeCode::SpecialTopic) {
        auto topic = std::make_shared<NewsDefaultViewController>();
        topic->setStrUrl(NewsListViewController::subjectListUrl(record->newsID));
        topic->setPushTag("ProjectView=" + record->newsTitle);
        push(topic);
        return true;
    }
    auto page = std::make_shared<NewsDetaViewController>();
    page->setNewsListVO(record);
    push(page);
    return true;
}

void NewsDetaViewController::push(const std::shared_ptr<platform::ViewController>& screen)
{
    // Without a navigation stack, push does nothing.
    if (auto stack = navigationController())
        stack->pushViewController(screen, true);
}

void NewsDetaViewController::replyBackAction(platform::Button& sendButton)
{
    auto text = ReplyView::takeText(sendButton);
    // A null result from takeText sends nothing.
    if (!text)
        return;
    // The comment goes out with the record's id and type value, and only the server's message is
    // shown when it finishes.
    CommentPostForm::start(requests_, newsListVO_->newsID, newsListVO_->newsTypeValue, *text, platform::weakCall(this, &NewsDetaViewController::requestPostNewsRecommentFinished),
                           platform::weakCall(this, &NewsDetaViewController::requestPostNewsRecommentFailed));
}

void NewsDetaViewController::requestPostNewsRecommentFinished(platform::FormRequest& request)
{
    if (auto reply = CommentPostForm::readAnswer(requests_, request))
        MessageTool::showMessage(reply->message, true);
}

void NewsDetaViewController::requestPostNewsRecommentFailed(platform::FormRequest& request)
{
    requests_.hideProgress();
    MessageTool::showMessage(CommentPostForm::failureText(request), true);
}
