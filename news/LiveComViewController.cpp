/*
 * Shows a live report's page in a web view between a 20-point theme-coloured strip and a bottom
 * bar of four buttons. The buttons' tags route through functionAction to back, chat, share and
 * favourite. The favourite state lives in collected_ and the tint of button 3. It is set from the
 * counts request at load and from the ColTubView success callback, and it is cleared after a
 * successful removal request. Chat and favourites need a login; opening the login from favourite
 * sets loginOpened_, which makes later appearances ask for the counts again.
 */
#include "news/LiveComViewController.h"

#include "core/CommonInstance.h"
#include "core/ConnectionManager.h"
#include "core/ContentRefDic.h"
#include "core/GetSetCondig.h"
#include "core/LoginViewController.h"
#include "core/MessageTool.h"
#include "core/RQAppDelegate.h"
#include "core/SessionTokenUrl.h"
#include "core/UIImage_Tint.h"
#include "core/UserActionReply.h"
#include "news/ColTubView.h"
#include "news/CommentPostForm.h"
#include "news/NewsDetaViewController.h"
#include "news/ReplyView.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/WeakCall.h"
#include "platform/graphics/Image.h"
#include "platform/net/FormRequest.h"
#include "platform/ui/Button.h"
#include "platform/ui/Device.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/WebView.h"

namespace json = platform::json;

namespace {

// Indexed by button position; index 3 is the favourite icon that showCollected tints.
constexpr const char* kLiveImageNames[] = {"LiveBackImg", "LiveComImg", "LiveShareImg", "LiveCollectImg"};
// Run after every load so that a long press on the page shows no callout.
constexpr const char* kLiveNoTouchCallout = "document.body.style.webkitTouchCallout='none';";
// The bar under the page: its top line and the buttons in it.
constexpr double kLiveBarHeight = 38;

} // namespace

void LiveComViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    // The rest of the page dereferences newsListVO_ without checking, so an empty record is made
    // when none was set.
    if (!newsListVO_)
        newsListVO_ = std::make_shared<NewsListVO>();
    // bridge_ hands its configuration to the web view on each appearance and after each load.
    bridge_ = std::make_shared<GetSetCondig>();
    bridge_->setCondigVC = std::static_pointer_cast<platform::ViewController>(shared_from_this());
    loginOpened_ = false;
    collected_ = false;
    view()->setBackgroundColor(platform::Color::rgb255(247, 247, 247));
    getNewsDetaRequest();

    const platform::Size screen = platform::Device::screenSize();
    auto strip = std::make_shared<platform::View>(platform::Rect{0, 0, screen.width, 20});
    strip->setBackgroundColor(RQAppDelegate::getChooseColor());
    view()->addSubview(strip);
    // Built once from the record and shared by every share.
    contentRef_ = std::make_shared<nlohmann::json>(ContentRefDic::forArticle(*newsListVO_));

    // Fills the screen from under the 20-point strip to the top of the 38-point bar, so its height
    // is the screen height minus 58.
    webView_ = std::make_shared<platform::WebView>(platform::Rect{0, 20, screen.width, screen.height - kLiveBarHeight - 20});
    webView_->setBackgroundColor(platform::Color::white());
    webView_->setDelegate(sharedAs<platform::WebViewDelegate>());
    view()->addSubview(webView_);
    webView_->loadRequest(SessionTokenUrl::appendingToken(newsListVO_->newsUrl));
    webView_->setScalesPageToFit(true);

    std::weak_ptr<LiveComViewController> weak = std::static_pointer_cast<LiveComViewController>(shared_from_this());
    for (int i = 0; i < 4; ++i) {
        // Button 0 is 10 points from the left; the others count in from the right edge. On a
        // 375-point screen button 1 is at x 345, button 2 at 305 and button 3 at 265.
        const double x = i == 0 ? 10 : screen.width - 40.0 * i + 10;
        auto button = std::make_shared<platform::Button>(platform::Rect{x, screen.height - 29, 21, 21});
        button->setBackgroundImage(platform::Image::named(kLiveImageNames[i]));
        // The tag is kFirstTag plus the position, matched in functionAction.
        button->setTag(kFirstTag + i);
        // The weak capture keeps the button from holding the page alive.
        button->addAction(platform::ControlEvent::TouchUpInside, [weak](platform::Control& control) {
            if (auto page = weak.lock())
                page->functionAction(static_cast<platform::Button&>(control));
        });
        view()->addSubview(button);
        buttons_[static_cast<std::size_t>(i)] = button;
    }
    auto divider = std::make_shared<platform::View>(platform::Rect{0, screen.height - kLiveBarHeight, screen.width, 1});
    divider->setBackgroundColor(platform::Color::rgb255(222, 222, 222));
    view()->addSubview(divider);
}

void LiveComViewController::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    // The page draws its own bar, so the navigation bar is hidden here and shown again in
    // viewWillDisappear.
    if (auto stack = navigationController())
        stack->setNavigationBarHidden(true);
    bridge_->getSetConfigData(*webView_);
    // After a login opened from favourite the state is asked for again; loginOpened_ is not
    // cleared here, so each later appearance asks too.
    if (loginOpened_)
        getNewsDetaRequest();
}

void LiveComViewController::viewWillDisappear(bool animated)
{
    BaseViewController::viewWillDisappear(animated);
    if (auto stack = navigationController())
        stack->setNavigationBarHidden(false);
}

void LiveComViewController::didFinishLoad(platform::WebView& webView)
{
    // Each load brings a new page, so the callout script and the configuration go in again.
    webView.evaluateScript(kLiveNoTouchCallout);
    bridge_->getSetConfigData(webView);
}

void LiveComViewController::functionAction(const platform::Button& button)
{
    switch (button.tag()) {
    case kFirstTag: backAction(); break;
    case kFirstTag + 1: CommentsAction(); break;
    case kFirstTag + 2: shareAction(); break;
    // One button both adds and removes, chosen by collected_.
    case kFirstTag + 3:
        if (collected_)
            DeleteCollectionRequest();
        else
            collectionAction();
        break;
    default: break;
    }
}

void LiveComViewController::backAction()
{
    if (auto stack = navigationController())
        stack->popViewControllerAnimated(true);
}

void LiveComViewController::pushLogin()
{
    if (auto stack = navigationController())
        stack->pushViewController(std::make_shared<LoginViewController>(), true);
}

void LiveComViewController::getNewsDetaRequest()
{
    // countsRequest may return null, and then nothing is asked.
    auto request = NewsDetaViewController::countsRequest(*newsListVO_, requests_);
    if (!request)
        return;
    // weakCall keeps the reply from reaching a page that has gone.
    request->onFinished = platform::weakCall(this, &LiveComViewController::requestNewsDetaCountFinished);
    request->startAsynchronous();
}

void LiveComViewController::requestNewsDetaCountFinished(platform::FormRequest& request)
{
    auto reply = json::parse(request.responseString());
    // A reply that is not a JSON object changes nothing.
    if (!reply || !reply->is_object())
        return;
    const auto& collected = json::member(*reply, "IsCollected");
    // The raw value goes into the record as text. Only an integer value of 1 marks the report; any
    // other value leaves the current mark as it is.
    newsListVO_->newsCollect = json::textValue(collected);
    if (json::intValue(collected) == 1)
        showCollected(true);
}

void LiveComViewController::showCollected(bool collected)
{
    collected_ = collected;
    auto image = platform::Image::named(kLiveImageNames[3]);
    // While collected the icon is tinted with the theme colour; otherwise it is the plain icon.
    buttons_[3]->setBackgroundImage(collected ? UIImage_Tint::imageWithTintColor(image, RQAppDelegate::getChooseColor())
                                              : image);
}

void LiveComViewController::collectionAction()
{
    // Without a login the login screen opens and nothing is sent; loginOpened_ makes the return to
    // this page refresh the state.
    if (!CommonInstance::instance().isLogin) {
        pushLogin();
        loginOpened_ = true;
        return;
    }
    // Held in favouriteSender_ so it outlives this call; the delegate is weak, and success comes
    // back through CollectionSuccess.
    favouriteSender_ = std::make_shared<ColTubView>();
    favouriteSender_->setDelegate(std::weak_ptr<ColTubViewDelegate>(sharedAs<ColTubViewDelegate>()));
    favouriteSender_->userBehaviorActions(platform::Settings::value("CmsWebApiBaseUrl") + "Article/PostCollection",
                                          ContentRefDic::make(newsListVO_->newsID, newsListVO_->newsTypeValue));
}

void LiveComViewController::CollectionSuccess(const std::string& itemId)
{
    // The ids are compared by integer value, not as text; a success for another item changes
    // nothing.
    if (json::intValue(nlohmann::json(itemId)) == json::intValue(nlohmann::json(newsListVO_->newsID)))
        showCollected(true);
}

void LiveComViewController::DeleteCollectionRequest()
{
    // The indicator shown here is hidden in either callback while the page is alive.
    requests_.showProgress();
    const auto& user = CommonInstance::instance().userBean;
    auto request = ConnectionManager::getFormDataRequest(platform::Settings::value("CmsWebApiBaseUrl") +
                                                         "Article/DeleteCollection");
    request->setRequestMethod("POST");
    request->addPostValue("TypeIndex", newsListVO_->newsID);
    request->addPostValue("Token", user.loginToken);
    request->addPostValue("UserIdx", std::to_string(user.userId));
    request->addPostValue("TypeValue", newsListVO_->newsTypeValue);
    // An unset device key is sent as an empty value.
    request->addPostValue("DeviceKey", platform::UserDefaults::standard().stringForKey("DeviceKey").value_or(""));
    // The removal is answered whether or not the reader is still on the page:
    // the toast says what became of it; the indicator and the button are the
    // page's, and its indicator goes with it.
    std::weak_ptr<LiveComViewController> page = std::static_pointer_cast<LiveComViewController>(shared_from_this());
    request->onFinished = [page](platform::FormRequest& finished) {
        auto self = page.lock();
        if (self)
            self->requests_.hideProgress();
        auto reply = UserActionReply::of(finished);
        // A reply that cannot be read gets a fixed failure text.
        if (!reply) {
            MessageTool::showMessage("取消失败", true);
            return;
        }
        MessageTool::showMessage(reply->message, true);
        // The server's message is shown either way; the mark is cleared only when the reply
        // reports a result and the page still exists.
        if (self && reply->hasResult)
            self->showCollected(false);
    };
    request->onFailed = [page](platform::FormRequest& failed) {
        if (auto self = page.lock())
            self->requests_.hideProgress();
        // A request that could not be built gets a different text from other failures.
        MessageTool::showMessage(failed.error().code == platform::RequestError::kUnableToBuild ? "系统错误" : "取消失败",
                                 true);
    };
    request->startAsynchronous();
}

void LiveComViewController::CommentsAction()
{
    // Unlike favourite, the chat login does not set loginOpened_.
    if (!CommonInstance::instance().isLogin) {
        pushLogin();
        return;
    }
    // The panel calls back replyBackAction on this page as its delegate.
    ReplyView::show(sharedAs<ReplyDelegate>(), "聊 天", platform::Color::rgb255(33, 28, 24),
                    platform::Color::rgb255(53, 49, 46), platform::Color::rgb255(53, 49, 46));
}

void LiveComViewController::replyBackAction(platform::Button& sendButton)
{
    auto text = ReplyView::takeText(sendButton);
    // When no text is taken from the panel, nothing is posted.
    if (!text)
        return;
    // Posts the text as a comment on this record; both callbacks go through weakCall.
    CommentPostForm::start(requests_, newsListVO_->newsID, newsListVO_->newsTypeValue, *text,
                           platform::weakCall(this, &LiveComViewController::requestPostNewsRecommentFinished),
                           platform::weakCall(this, &LiveComViewController::requestPostNewsRecommentFailed));
}

void LiveComViewController::requestPostNewsRecommentFinished(platform::FormRequest& request)
{
    // The server's message is shown only when CommentPostForm reads an answer.
    if (auto reply = CommentPostForm::readAnswer(requests_, request))
        MessageTool::showMessage(reply->message, true);
}

void LiveComViewController::requestPostNewsRecommentFailed(platform::FormRequest& request)
{
    // The indicator is hidden before the failure text is shown.
    requests_.hideProgress();
    MessageTool::showMessage(CommentPostForm::failureText(request), true);
}

void LiveComViewController::shareAction()
{
    // The sheet calls back shareWithTitle with the chosen index.
    share_.open(platform::weakCall(this, &LiveComViewController::shareWithTitle));
}

void LiveComViewController::shareWithTitle(int index)
{
    // Shares the record with this page as presenter, together with the shared contentRef_.
    share_.share(index, *newsListVO_, std::static_pointer_cast<platform::ViewController>(shared_from_this()), contentRef_);
}

void LiveComViewController::didFinishShare(const platform::ShareResponse& response)
{
    // Hands the share response, with the content reference and the record, to ArticleShareSheet.
    ArticleShareSheet::finishWeibo(response, *contentRef_, *newsListVO_);
}
