/*
 * The invitation-code screen. viewDidLoad builds a grey area 64 pt from the top holding a caption,
 * a white box with the code field, a confirm button and, only after a registration, a skip button;
 * a tap on the grey area ends editing. determineAction shows the overlay and sends the code.
 * Either answer closes the overlay. A code the server accepts leads into the app in login-first
 * mode and otherwise pops to the root of the stack. A refused code leaves the text in the field.
 */
#include "user/InviteCodeViewController.h"

#include "core/BaseTabBarController.h"
#include "core/CommonInstance.h"
#include "core/ConnectionManager.h"
#include "core/MessageTool.h"
#include "core/ParseResultBean.h"
#include "core/RQAppDelegate.h"
#include "core/ReplyCode.h"
#include "core/UIImage_Tint.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/WeakCall.h"
#include "platform/graphics/Image.h"
#include "platform/net/FormRequest.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Device.h"
#include "platform/ui/Hud.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"

using platform::Color;
using platform::Font;
using platform::Rect;

namespace {

// Equal channels give a grey: 240 is the light background, 50 the dark text.
Color grey(double level) { return Color::rgb255(level, level, level); }

// The app's way in: a new tab frame as the window's root. The stack that held
// the screen goes with the old root.
void enterTabFrame()
{
    // With no app delegate or no window, nothing changes.
    auto app = ConnectionManager::getAppDelegate();
    if (app && app->window)
        app->window->setRootViewController(std::make_shared<BaseTabBarController>());
}

} // namespace

void InviteCodeViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setBackTitle(strTag_, true);

    const platform::Size screen = platform::Device::screenSize();
    const double W = screen.width;
    // On a screen 667 pt high the area is 603 pt high.
    Bgview_ = std::make_shared<platform::View>(Rect{0, 64, W, screen.height - 64});
    Bgview_->setBackgroundColor(grey(240));
    view()->addSubview(Bgview_);

    auto label = std::make_shared<platform::Label>(Rect{0, 15, W, 21});
    label->setText("邀请码");
    label->setTextAlignment(platform::TextAlignment::Center);
    label->setFont(Font::system(17));
    label->setTextColor(grey(50));
    Bgview_->addSubview(label);

    // The box is inset 90 pt on each side. The caption ends at 36, so the box starts at 46; a 375
    // pt width gives a box 195 pt wide.
    auto box = std::make_shared<platform::View>(Rect{90, label->frame().maxY() + 10, W - 180, 50});
    box->setBackgroundColor(Color::white());
    Bgview_->addSubview(box);

    // In a 195 pt box the field is 170 pt wide at x 15.
    inviteTextFiled_ = std::make_shared<platform::TextField>(Rect{15, 11, box->frame().width - 25, 30});
    inviteTextFiled_->setBackgroundColor(Color::clear());
    inviteTextFiled_->setPlaceholder("  请输入邀请码");
    inviteTextFiled_->setTextColor(grey(50));
    inviteTextFiled_->setFont(Font::system(15));
    box->addSubview(inviteTextFiled_);

    // Centred: (375 - 125) / 2 = 125. The box ends at 96, so the button's top is 116.
    determineBtn_ = std::make_shared<platform::Button>(Rect{(W - 125) / 2, box->frame().maxY() + 20, 125, 30});
    determineBtn_->setImage(
        UIImage_Tint::imageWithTintColor(platform::Image::named("determineImg"), RQAppDelegate::getChooseColor()));
    determineBtn_->addAction(platform::ControlEvent::TouchUpInside,
                             [weak = weak_from_this()](platform::Control&) {
                                 platform::weakCall(weak, &InviteCodeViewController::determineAction)();
                             });
    Bgview_->addSubview(determineBtn_);

    // The mode is the tag's exact text, so any other tag gets no skip button.
    if (strTag_ == kAfterRegistration) {
        // The skip button is 80 pt from the right edge and 30 pt below confirm: at y 176 when
        // confirm ends at 146.
        skipBtn_ = std::make_shared<platform::Button>(Rect{W - 80, determineBtn_->frame().maxY() + 30, 60, 30});
        skipBtn_->setTitle("跳过>>");
        skipBtn_->setTitleColor(RQAppDelegate::getChooseColor());
        skipBtn_->addAction(platform::ControlEvent::TouchUpInside, [weak = weak_from_this()](platform::Control&) {
            platform::weakCall(weak, &InviteCodeViewController::skipBtnAction)();
        });
        Bgview_->addSubview(skipBtn_);
    }

    Bgview_->addGestureRecognizer(std::make_shared<platform::TapGestureRecognizer>(
        platform::weakCall(this, &InviteCodeViewController::handleTapFrom)));

    // The keyboard opens for the field as soon as the view loads.
    inviteTextFiled_->becomeFirstResponder();
}

void InviteCodeViewController::determineAction()
{
    // The overlay shows before the request starts; both answer handlers close it.
    weakProgressHUD_ = MessageTool::showProcessMessage("努力加载中...");
    TextFiledResignFirstResponder();
    // The typed code goes as one query value, so it can add no parameter.
    auto request = ConnectionManager::getFormDataRequest(
        platform::Settings::value("CmsApiBaseUrl") + "User/ApplyInviteCode",
        {{"Token", CommonInstance::instance().userBean.loginToken}, {"InviteCode", inviteTextFiled_->text()}});
    request->setRequestMethod("GET");
    // The server takes the code on this request: it is sent once.
    request->setChangesServerState(true);
    request->setDelegate(weak_from_this());
    request->onFinished = platform::weakCall(this, &InviteCodeViewController::applyFinished);
    request->onFailed = platform::weakCall(this, &InviteCodeViewController::applyFailed);
    request->startAsynchronous();
}

void InviteCodeViewController::applyFinished(platform::FormRequest& request)
{
    closeProgress();
    // The response text is parsed into a result code and message.
    ParseResultBean reply = ConnectionManager::TestTsou(request.responseString());
    if (!ReplyCode::isSuccess(reply.resultCode)) {
        // A refusal shows what its code asks for; an unreadable reply nothing.
        // The field keeps its text for another try.
        CodeEncipherChoice(reply.resultCode, reply.resultMsg);
        return;
    }
    if (CommonInstance::instance().loginFirstMode()) {
        enterTabFrame();
    } else if (auto stack = navigationController()) {
        stack->popToRootViewControllerAnimated(true);
    }
}

void InviteCodeViewController::applyFailed(platform::FormRequest&)
{
    // A failed request only closes the overlay; no alert is shown.
    closeProgress();
}

void InviteCodeViewController::closeProgress()
{
    if (weakProgressHUD_)
        weakProgressHUD_->hide(true);
    // The handle is dropped even when it is already null.
    weakProgressHUD_.reset();
}

void InviteCodeViewController::skipBtnAction()
{
    enterTabFrame();
}

void InviteCodeViewController::baseBack()
{
    // Every tag other than kFromUserCentre, including an empty one, leads into the app.
    if (strTag_ == kFromUserCentre)
        BaseViewController::baseBack();
    else
        skipBtnAction();
}

void InviteCodeViewController::handleTapFrom(platform::GestureRecognizer&)
{
    // Editing ends in the key window, and then the field is asked again to give up focus.
    if (auto window = platform::Application::shared().keyWindow())
        window->endEditing(true);
    TextFiledResignFirstResponder();
}

void InviteCodeViewController::TextFiledResignFirstResponder()
{
    // The field is null until viewDidLoad has run.
    if (inviteTextFiled_)
        inviteTextFiled_->resignFirstResponder();
}
