/*
 * Builds a bar in the app's chosen colour with a back button and, on request, a share button plus
 * either a like or a favourite button, then turns taps into delegate calls or a posted user
 * action. Like and favourite need a session: without one, the delegate is asked to log in. With
 * one, the bar's shareDic is posted to the matching address while a progress HUD shows. The HUD is
 * hidden and a message is shown when the request finishes or fails.
 */
#include "news/NavigationView.h"

#include "core/CommonInstance.h"
#include "core/MessageTool.h"
#include "core/RQAppDelegate.h"
#include "core/UserActionForm.h"
#include "core/UserActionReply.h"
#include "news/NavDelegate.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/WeakCall.h"
#include "platform/ui/Control.h"
#include "platform/graphics/Image.h"
#include "platform/net/FormRequest.h"
#include "platform/ui/Button.h"
#include "platform/ui/Hud.h"

namespace {

constexpr const char* kProgressText = "努力加载中...";
constexpr const char* kFailedText = "操作失败!";

// Every action address is the configured CmsWebApiBaseUrl followed by the path.
std::string webApi(const char* path) { return platform::Settings::value("CmsWebApiBaseUrl") + path; }

} // namespace

std::string NavigationView::likeUrl() { return webApi("Article/PostArticleZambia"); }
std::string NavigationView::favouriteUrl() { return webApi("Article/PostCollection"); }
std::string NavigationView::removeFavouriteUrl() { return webApi("Article/DeleteCollection"); }

NavigationView::NavigationView(const platform::Rect& frame) : platform::View(frame) {}

std::shared_ptr<NavigationView> NavigationView::create(const platform::Rect& frame, nlohmann::json navDic,
                                                       bool accord, bool display)
{
    // The bar is made through a shared pointer because userBehaviorActions calls shared_from_this.
    auto bar = std::make_shared<NavigationView>(frame);
    bar->shareDic = std::move(navDic);
    bar->build(accord, display);
    return bar;
}

void NavigationView::build(bool accord, bool display)
{
    auto inner = std::make_shared<platform::View>(frame());
    inner->setBackgroundColor(RQAppDelegate::getChooseColor());
    addSubview(inner);

    auto button = [this](platform::Rect rect, const char* image, void (NavigationView::*action)()) {
        auto b = std::make_shared<platform::Button>(rect);
        b->setBackgroundImage(platform::Image::named(image));
        b->addAction(platform::ControlEvent::TouchUpInside, platform::weakCall(this, action));
        addSubview(b);
        return b;
    };
    button({5, 27, 41, 29}, "leftBack", &NavigationView::back);
    // Without display, the bar has only the back button.
    if (!display)
        return;
    // Buttons are laid out from the right: on a 375-point bar the share button sits at x 343, and
    // the like or favourite button 35 points to its left, at 308.
    double shareX = inner->frame().width - 12 - 20;
    button({shareX, 32, 20, 20}, "foundShareImg", &NavigationView::shareBtnActrion);
    // accord picks the like button and otherwise the favourite button, so the bar never shows
    // both.
    if (accord)
        button({shareX - 15 - 20, 32, 20, 20}, "foundTubImg.png", &NavigationView::tubBtnAction);
    else
        button({shareX - 15 - 20, 32, 20, 20}, "foundColImg.png", &NavigationView::colBtnAction);
}

void NavigationView::tubBtnAction()
{
    // Without a session no request is made; the delegate, if it is still alive, is asked to log
    // in.
    if (!CommonInstance::instance().isLogin) {
        if (auto delegate = delegate_.lock())
            delegate->loginAction();
        return;
    }
    userBehaviorActions(likeUrl(), shareDic);
}

void NavigationView::colBtnAction()
{
    if (!CommonInstance::instance().isLogin) {
        if (auto delegate = delegate_.lock())
            delegate->loginAction();
        return;
    }
    userBehaviorActions(favouriteUrl(), shareDic);
}

void NavigationView::shareBtnActrion()
{
    if (auto delegate = delegate_.lock())
        delegate->shareAction();
}

void NavigationView::back()
{
    if (auto delegate = delegate_.lock())
        delegate->backAction();
}

void NavigationView::userBehaviorActions(const std::string& url, const nlohmann::json& dicData)
{
    // The HUD is kept so that either result handler can hide it.
    weakProgressHUD_ = MessageTool::showProcessMessage(kProgressText);
    auto request = UserActionForm::makeRequest(url, dicData);
    std::weak_ptr<NavigationView> weak = std::static_pointer_cast<NavigationView>(shared_from_this());
    request->onFinished = platform::weakCall(weak, &NavigationView::requestUserActionFinished);
    request->onFailed = platform::weakCall(weak, &NavigationView::requestUserActionFailed);
    // The request is started synchronously, only after both handlers are in place.
    request->startSynchronous();
}

void NavigationView::requestUserActionFinished(platform::FormRequest& request)
{
    hideProgress();
    // The bar shows the server's word whether or not it accepted the action;
    // a reply that is no answer at all is a failure.
    auto reply = UserActionReply::of(request);
    MessageTool::showMessage(reply ? reply->message : kFailedText, true);
}

void NavigationView::requestUserActionFailed(platform::FormRequest& request)
{
    hideProgress();
    MessageTool::showMessage(UserActionForm::failureText(request), true);
}

void NavigationView::hideProgress()
{
    // Resetting after hiding makes a second call do nothing, whichever handler runs.
    if (weakProgressHUD_)
        weakProgressHUD_->hide(true);
    weakProgressHUD_.reset();
}
