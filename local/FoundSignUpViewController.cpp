/*
 * Drives an activity's sign-up screen. viewDidLoad makes the session bridge, logs a read event,
 * builds the bottom bar and loads the activity page above it; shouldStartLoad then routes every
 * tapped link to the session handling, the venue map or a new web screen. The three bar buttons
 * each push the login screen when no one is logged in; otherwise the comment button opens a reply
 * panel whose send button comes back through replyBackAction to post the comment, the favourite
 * sends a favourite action, and the sign-up button opens the vote server's form at signUpAddress.
 */
#include "local/FoundSignUpViewController.h"

#include "core/CommonInstance.h"
#include "core/ContentRefDic.h"
#include "core/ContentTypeValue.h"
#include "core/GetSetCondig.h"
#include "core/LoginViewController.h"
#include "core/MessageTool.h"
#include "core/RQAppDelegate.h"
#include "core/UrlValue.h"
#include "local/FoundUpViewController.h"
#include "local/MapViewController.h"
#include "news/ColTubView.h"
#include "news/CommentPostForm.h"
#include "news/NavigationView.h"
#include "news/NewsWebViewController.h"
#include "news/PageLinkCommand.h"
#include "news/ReplyView.h"
#include "platform/clients/AnalyticsClient.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/WeakCall.h"
#include "platform/graphics/Image.h"
#include "platform/net/FormRequest.h"
#include "platform/ui/Button.h"
#include "platform/ui/Device.h"
#include "platform/ui/WebView.h"

namespace {

std::shared_ptr<platform::Button> signUpBarButton(const platform::Rect& frame, const std::string& title)
{
    auto button = std::make_shared<platform::Button>(frame);
    button->setCornerRadius(10);
    button->setBackgroundColor(RQAppDelegate::getChooseColor());
    button->setTitle(title);
    button->setTitleColor(platform::Color::white());
    return button;
}

} // namespace

std::string FoundSignUpViewController::signUpAddress(const FoundActiveVO& activity)
{
    const auto& user = CommonInstance::instance().userBean;
    // An activity with ID 12 gives the base address, then
    // "Activity/SignActivityPost?VoteTypeId=12&Token=" followed by the reader's token, then the
    // tenant and the user name in that order.
    return platform::Settings::value("VoteApiBaseUrl") + "Activity/SignActivityPost" +
           "?VoteTypeId=" + UrlValue::inQuery(activity.ActiveID) + "&Token=" + UrlValue::inQuery(user.loginToken) +
           "&NewsPaperGroupId=" + UrlValue::inQuery(platform::Settings::value("NewspaperGroupIdx")) +
           "&UserName=" + UrlValue::inQuery(user.user_name);
}

void FoundSignUpViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    // The bridge is made before the page is loaded at the end of this method.
    makeBridge();
    platform::AnalyticsClient::event("ActivityRead", {{"SignupActivityRead", foundActiveVO()->ActiveID}}, true);

    const platform::Size screen = platform::Device::screenSize();
    // The bar is pinned to the screen's bottom edge, kBottomBarHeight tall: on a 568-point screen
    // it starts at y = 468.
    bottomView_ = std::make_shared<platform::View>(platform::Rect{0, screen.height - kBottomBarHeight, 320, kBottomBarHeight});
    bottomView_->setBackgroundColor(platform::Color::white());
    view()->addSubview(bottomView_);
    const double barWidth = bottomView_->frame().width;
    auto comment = std::make_shared<platform::Button>(platform::Rect{10, 10, barWidth - 20, 40});
    comment->setCornerRadius(10);
    comment->setClipsToBounds(true);
    comment->setBackgroundImage(platform::Image::named("InPutCom"));
    comment->setTitleColor(platform::Color::black());
    comment->addAction(platform::ControlEvent::TouchUpInside,
                       platform::weakCall(this, &FoundSignUpViewController::CommentsAction));
    bottomView_->addSubview(comment);
    auto favourite = signUpBarButton({10, 60, 125, 30}, "收  藏");
    favourite->addAction(platform::ControlEvent::TouchUpInside,
                         platform::weakCall(this, &FoundSignUpViewController::collectionAction));
    bottomView_->addSubview(favourite);
    // The sign-up button is right-aligned with a 10-point margin: on the 320-wide bar it starts at
    // 320 − 10 − 165 = 145, 10 points after the favourite button ends at 10 + 125 = 135.
    auto signUp = signUpBarButton({barWidth - 10 - 165, 60, 165, 30}, "报  名");
    signUp->addAction(platform::ControlEvent::TouchUpInside,
                      platform::weakCall(this, &FoundSignUpViewController::signUpAction));
    bottomView_->addSubview(signUp);

    // The page fills the space between the 64-point top area and the bottom bar: on a 568-point
    // screen it is 568 − 100 − 64 = 404 tall.
    loadPage({0, 64, screen.width, screen.height - kBottomBarHeight - 64});
    addTopBar(true, true);
}

void FoundSignUpViewController::viewWillAppear(bool animated)
{
    FoundActivePage::viewWillAppear(animated);
    // A login made meanwhile reaches the page through its session script.
    if (foundWebView())
        bridge().getSetConfigData(*foundWebView());
}

bool FoundSignUpViewController::shouldStartLoad(platform::WebView&, const std::string& url,
                                                platform::WebNavigationType type)
{
    // Loads the page starts on its own, such as redirects and form posts, go ahead unchanged.
    if (type != platform::WebNavigationType::LinkClicked)
        return true;
    // Session links are tried first, then map links; every other tapped link opens in a new
    // NewsWebViewController, so this page never navigates away on a tap.
    if (followSessionLink(url))
        return false;
    if (PageLinkCommand::is(PageLinkCommand::Kind::Map, url)) {
        showMap(url);
        return false;
    }
    auto page = std::make_shared<NewsWebViewController>();
    page->newsWebUrl = url;
    push(page);
    return false;
}

void FoundSignUpViewController::showMap(const std::string& link)
{
    // A link without both coordinates names no place: nothing opens.
    auto place = PageLinkCommand::mapPlace(link);
    if (!place)
        return;
    auto map = std::make_shared<MapViewController>();
    // The place's latitude and longitude, read as floats, become the map's coordinate in that
    // order, latitude first.
    map->currentCoordinate = {static_cast<double>(platform::json::floatValue(place->latitude)),
                              static_cast<double>(platform::json::floatValue(place->longitude))};
    map->shopTitle = place->title;
    map->shopAddr = place->address;
    push(map);
}

void FoundSignUpViewController::CommentsAction()
{
    if (!CommonInstance::instance().isLogin) {
        push(std::make_shared<LoginViewController>());
        return;
    }
    const platform::Color theme = RQAppDelegate::getChooseColor();
    // The panel takes this screen as its ReplyDelegate, so its send button calls replyBackAction;
    // the theme colour fills all three colour arguments.
    ReplyView::show(sharedAs<ReplyDelegate>(), "评 论", theme, theme, theme);
}

void FoundSignUpViewController::replyBackAction(platform::Button& sendButton)
{
    auto text = ReplyView::takeText(sendButton);
    // Without text from the panel no comment is posted.
    if (!text)
        return;
    // The post is kept in requests_ and both callbacks are bound through weakCall to this screen.
    CommentPostForm::start(requests_, foundActiveVO()->ActiveID, CommentPostForm::kActivityType, *text,
                           platform::weakCall(this, &FoundSignUpViewController::requestPostNewsRecommentFinished),
                           platform::weakCall(this, &FoundSignUpViewController::requestPostNewsRecommentFailed));
}

void FoundSignUpViewController::requestPostNewsRecommentFinished(platform::FormRequest& request)
{
    auto reply = CommentPostForm::readAnswer(requests_, request);
    // When readAnswer yields nothing, no message is shown.
    if (!reply)
        return;
    MessageTool::showMessage(reply->message, true);
    // The server's message is shown for every readable answer; only a nonzero result also logs the
    // comment event.
    if (reply->result != 0)
        platform::AnalyticsClient::event("ActivityComment", {{"ActivityComment", foundActiveVO()->ActiveID}}, true);
}

void FoundSignUpViewController::requestPostNewsRecommentFailed(platform::FormRequest& request)
{
    // The progress is hidden before the failure text is shown.
    requests_.hideProgress();
    MessageTool::showMessage(CommentPostForm::failureText(request), true);
}

void FoundSignUpViewController::collectionAction()
{
    if (!CommonInstance::instance().isLogin) {
        push(std::make_shared<LoginViewController>());
        return;
    }
    // Each tap has a sender of its own, which shows the server's answer.
    auto sender = std::make_shared<ColTubView>();
    sender->userBehaviorActions(NavigationView::favouriteUrl(),
                                ContentRefDic::make(foundActiveVO()->ActiveID, std::to_string(ContentTypeValue::Activity)));
}

void FoundSignUpViewController::signUpAction()
{
    if (!CommonInstance::instance().isLogin) {
        push(std::make_shared<LoginViewController>());
        return;
    }
    auto form = std::make_shared<FoundUpViewController>();
    // The address is built at the time of the tap, from the current session's token and user name.
    form->urlStr = signUpAddress(*foundActiveVO());
    form->titleStr = "报 名";
    push(form);
}
