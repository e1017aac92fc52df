/*
 * Registers a phone number or resets its password, as isRegistMode() chooses, and then logs the
 * user in. viewDidLoad builds the form; the code row and its countdown exist only when
 * showsCodeRow() is true. The send button asks the account server for a text-message code, and on
 * success startCountdown disables it until timeDown reaches zero. The next button checks the
 * passwords and sends a registration or password change; on success logInAction logs in with the
 * phone and the password's digest, and leaveAfterLogin moves on. Every request goes through
 * start(), with a progress overlay that each finished or failed handler closes.
 */
#include "core/RegistViewController.h"

#include <cstdio>
#include <optional>
#include <vector>

#include "core/BaseTabBarController.h"
#include "core/CommonInstance.h"
#include "core/ConnectionManager.h"
#include "core/DeviceIdItem.h"
#include "core/InviteCodeScreen.h"
#include "core/LoginRequest.h"
#include "core/MessageTool.h"
#include "core/ParseResultBean.h"
#include "core/RQAppDelegate.h"
#include "core/ReplyCode.h"
#include "core/ScreenFactory.h"
#include "core/StringUtils.h"
#include "core/UIImage_Tint.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/Timer.h"
#include "platform/foundation/WeakCall.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/TextMeasure.h"
#include "platform/net/FormRequest.h"
#include "platform/ui/AlertView.h"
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

// The countdown timer repeats at this interval, so count_ falls by one each second.
constexpr double kTickSeconds = 1.0;

// The same value for red, green and blue on a 0 to 255 scale: grey(50) is the dark text, grey(240)
// the light background.
Color grey(double level) { return Color::rgb255(level, level, level); }

// A white box of the form at `frame` in the content view.
std::shared_ptr<platform::View> addBox(const std::shared_ptr<platform::View>& content, const Rect& frame)
{
    auto box = std::make_shared<platform::View>(frame);
    box->setBackgroundColor(Color::white());
    content->addSubview(box);
    return box;
}

// Each field gets dark grey 15-point text; the keyboard type and secure entry are set by the
// caller.
std::shared_ptr<platform::TextField> makeField(const Rect& frame, const std::string& placeholder)
{
    auto field = std::make_shared<platform::TextField>(frame);
    field->setPlaceholder(placeholder);
    field->setTextColor(grey(50));
    field->setFont(Font::system(15));
    return field;
}

// Enabled buttons are tinted with getChooseColor(); the disabled send image is used untinted.
std::shared_ptr<platform::Image> themeTinted(const std::string& name)
{
    return UIImage_Tint::imageWithTintColor(platform::Image::named(name), RQAppDelegate::getChooseColor());
}

// The code and message of an account-server reply, when it is a JSON object
// with a readable "Code": anything else says nothing about the request and
// must never pass for a success.
struct Envelope {
    long long code = 0;
    std::string message;
};

// A reply whose code cannot be read gives nullopt, and every caller then returns without a
// message; the progress overlay has already been closed by then.
std::optional<Envelope> envelopeOf(const platform::FormRequest& request)
{
    ParseResultBean result = ConnectionManager::TestTsou(request.responseString());
    auto code = ReplyCode::read(result.resultCode);
    if (!code)
        return std::nullopt;
    return Envelope{*code, result.resultMsg};
}

} // namespace

RegistViewController::~RegistViewController()
{
    if (timer_)
        timer_->invalidate();
}

bool RegistViewController::showsCodeRow() const
{
    // Password reset always shows the code row; registration shows it only when isSendRegistSMS
    // reads true. RegisterRequest asks the same question, so it sends an empty code exactly when
    // the row is hidden.
    return !isRegistMode() || platform::json::boolValue(CommonInstance::instance().isSendRegistSMS);
}

void RegistViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setBackTitle(isRegistMode() ? "注  册" : "找回密码", true);

    const platform::Size screen = platform::Device::screenSize();
    const double W = screen.width;
    contentView_ = std::make_shared<platform::View>(Rect{0, 64, W, screen.height - 64});
    contentView_->setBackgroundColor(grey(240));
    view()->addSubview(contentView_);

    auto phoneBox = addBox(contentView_, {10, 25, W - 20, 50});
    auto areaCode = std::make_shared<platform::Label>(Rect{20, 15, 35, 21});
    areaCode->setText("+86");
    areaCode->setTextAlignment(platform::TextAlignment::Right);
    areaCode->setFont(Font::system(17));
    areaCode->setTextColor(grey(50));
    phoneBox->addSubview(areaCode);
    // The field starts 30 after the "+86" label's right edge: 20 + 35 + 30 = 85. On a 320-wide
    // screen the box is 300 wide and the field 200, ending at 285.
    phoneTextField_ = makeField({areaCode->frame().maxX() + 30, 11, phoneBox->frame().width - 100, 30}, "请输入手机号");
    phoneTextField_->setKeyboardType(platform::KeyboardType::NumberPad);
    phoneBox->addSubview(phoneTextField_);

    double passwordTop = phoneBox->frame().maxY() + 10;
    // The code box takes the left half, 150 wide on a 320 screen. The code field is made even when
    // the row is hidden, so later reads of its text and TextFiledResignFirstResponder always find
    // one.
    const Rect codeFrame{10, phoneBox->frame().maxY() + 10, W / 2 - 10, 50};
    codeTextField_ = makeField({20, 11, codeFrame.width - 40, 30}, "请输入验证码");
    codeTextField_->setKeyboardType(platform::KeyboardType::NumberPad);
    if (showsCodeRow()) {
        auto codeBox = addBox(contentView_, codeFrame);
        codeBox->addSubview(codeTextField_);

        // The send button sits 10 from the right edge, at x = W − 135 (185 on a 320 screen), and
        // 10 down, centred in the 50-high row.
        sendBtn_ = std::make_shared<platform::Button>(Rect{W - 10 - 125, codeFrame.y + 10, 125, 30});
        sendBtn_->setImage(themeTinted("sendImg"));
        sendBtn_->addAction(platform::ControlEvent::TouchUpInside,
                            platform::weakCall(this, &RegistViewController::sendBtnAction));
        contentView_->addSubview(sendBtn_);

        // The sentence sits just below the code row, across the whole width, and stays hidden
        // until a code has been sent.
        countdownLabel_ = std::make_shared<platform::Label>(Rect{0, codeFrame.maxY() + 5, W, 21});
        countdownLabel_->setTextAlignment(platform::TextAlignment::Center);
        countdownLabel_->setFont(Font::system(15));
        countdownLabel_->setTextColor(grey(105));
        const std::string sentence = "若      秒未收到验证码，请重新发送";
        countdownLabel_->setText(sentence);
        countdownLabel_->setHidden(true);
        // The number stands in the blanks after "若" of the centred sentence,
        // wherever the screen's width and the font put them.
        const platform::Font sentenceFont = Font::system(15);
        const double sentenceLeft = (W - platform::TextMeasure::size(sentence, sentenceFont).width) / 2;
        const double gapLeft = sentenceLeft + platform::TextMeasure::size("若", sentenceFont).width;
        const double gapRight = sentenceLeft + platform::TextMeasure::size("若      秒", sentenceFont).width -
                                platform::TextMeasure::size("秒", sentenceFont).width;
        // The count label is 30 wide and centred on the midpoint of the blanks, so its x is that
        // midpoint minus 15; countdownLabel_ spans the screen from x 0, so screen positions serve
        // as its own.
        countLabel_ = std::make_shared<platform::Label>(Rect{(gapLeft + gapRight) / 2 - 15, 0, 30, 21});
        countLabel_->setTextAlignment(platform::TextAlignment::Center);
        countLabel_->setFont(Font::system(15));
        countLabel_->setTextColor(RQAppDelegate::getChooseColor());
        countLabel_->setText(std::to_string(kCountdownStart));
        countdownLabel_->addSubview(countLabel_);
        contentView_->addSubview(countdownLabel_);
        // With the code row, the password box moves below the sentence; without it, it stays 10
        // below the phone box.
        passwordTop = countdownLabel_->frame().maxY() + 5;
    }

    auto passwordBox = addBox(contentView_, {10, passwordTop, W - 20, 50});
    pwdTextField_ = makeField({70, 11, passwordBox->frame().width - 140, 30}, "请输入密码");
    pwdTextField_->setSecureTextEntry(true);
    passwordBox->addSubview(pwdTextField_);

    auto confirmationBox = addBox(contentView_, {10, passwordBox->frame().maxY() + 10, W - 20, 50});
    confirmPwdTextField_ = makeField({70, 11, confirmationBox->frame().width - 140, 30}, "请输入确认密码");
    confirmPwdTextField_->setSecureTextEntry(true);
    confirmationBox->addSubview(confirmPwdTextField_);

    // The 250-wide button is centred: x = (320 − 250) / 2 = 35 on a 320 screen.
    nextBtn_ = std::make_shared<platform::Button>(Rect{(W - 250) / 2, confirmationBox->frame().maxY() + 20, 250, 30});
    nextBtn_->setImage(themeTinted(isRegistMode() ? "nextRegImg" : "nextConImg"));
    nextBtn_->addAction(platform::ControlEvent::TouchUpInside,
                        platform::weakCall(this, &RegistViewController::nextAction));
    contentView_->addSubview(nextBtn_);

    contentView_->addGestureRecognizer(std::make_shared<platform::TapGestureRecognizer>(
        platform::weakCall(this, &RegistViewController::handleTapFrom)));

    phoneTextField_->becomeFirstResponder();
}

void RegistViewController::showProgress()
{
    HUD_ = MessageTool::showProcessMessage("努力加载中...");
}

// Hides and forgets the overlay; a second call finds HUD_ empty and does nothing.
void RegistViewController::closeProgress()
{
    if (HUD_)
        HUD_->hide(true);
    HUD_.reset();
}

void RegistViewController::start(const std::shared_ptr<platform::FormRequest>& request,
                                 void (RegistViewController::*finished)(platform::FormRequest&),
                                 void (RegistViewController::*failed)(platform::FormRequest&))
{
    // The request holds the screen weakly: a screen that has gone hears nothing.
    std::weak_ptr<RegistViewController> weak = sharedAs<RegistViewController>();
    request->setDelegate(weak);
    request->onFinished = platform::weakCall(weak, finished);
    request->onFailed = platform::weakCall(weak, failed);
    request->startAsynchronous();
}

void RegistViewController::sendBtnAction()
{
    // Registration asks for a code with the newspaper group; password reset uses the
    // forgot-password call with the stored login token. The phone number goes as typed, unchecked.
    const std::string base = platform::Settings::value("CmsApiBaseUrl");
    std::shared_ptr<platform::FormRequest> request;
    if (isRegistMode())
        request = ConnectionManager::getFormDataRequest(
            base + "User/GetRegisterPhoneCode",
            {{"Phone", phoneTextField_->text()}, {"NewspaperGroupIdx", platform::Settings::value("NewspaperGroupIdx")}});
    else
        request = ConnectionManager::getFormDataRequest(
            base + "User/ForgetPassword",
            {{"Phone", phoneTextField_->text()}, {"Token", CommonInstance::instance().userBean.loginToken}});
    showProgress();
    request->setRequestMethod("GET");
    // Each request sends a text message with a new code: it is sent once.
    request->setChangesServerState(true);
    start(request, &RegistViewController::sendCodeFinished, &RegistViewController::requestFailed);
}

void RegistViewController::sendCodeFinished(platform::FormRequest& request)
{
    // A readable reply's message is shown whether or not it succeeded; only a zero code starts the
    // countdown and moves focus to an emptied code field.
    closeProgress();
    auto reply = envelopeOf(request);
    if (!reply)
        return;
    if (reply->code == 0) {
        startCountdown();
        codeTextField_->setText("");
        codeTextField_->becomeFirstResponder();
    }
    MessageTool::showMessage(reply->message, true);
}

void RegistViewController::requestFailed(platform::FormRequest&)
{
    // A failed code, registration or change request only closes the overlay, with no message.
    closeProgress();
}

// Called only after a code is sent or a password changed; in both cases the code row exists, so
// sendBtn_ and both labels are there. fire() runs the first tick at once, so the number shown
// drops to one below kCountdownStart immediately.
void RegistViewController::startCountdown()
{
    // A good password change while the countdown runs starts it afresh.
    stopCountdown();
    count_ = kCountdownStart;
    countdownLabel_->setHidden(false);
    sendBtn_->setImage(platform::Image::named("notSendImg"));
    sendBtn_->setUserInteractionEnabled(false);
    timer_ = platform::Timer::scheduled(kTickSeconds, true, platform::weakCall(this, &RegistViewController::timeDown));
    timer_->fire();
}

void RegistViewController::stopCountdown()
{
    if (timer_)
        timer_->invalidate();
    timer_.reset();
}

void RegistViewController::timeDown()
{
    // Each tick lowers and shows the count; the tick that reaches 0 shows "0", stops the timer,
    // re-enables a tinted send button and hides the sentence.
    --count_;
    char text[16];
    std::snprintf(text, sizeof text, "%d", count_);
    countLabel_->setText(text);
    if (count_ > 0)
        return;
    stopCountdown();
    sendBtn_->setImage(themeTinted("sendImg"));
    sendBtn_->setUserInteractionEnabled(true);
    countdownLabel_->setHidden(true);
}

void RegistViewController::nextAction()
{
    TextFiledResignFirstResponder();
    if (isRegistMode())
        RegisterRequest();
    else
        ChangePasswordRequest();
}

bool RegistViewController::passwordsAreAcceptable()
{
    // Emptiness and length are judged on the trimmed text, counted in UTF-16 units, 6 to 16
    // inclusive: "  abc  " trims to 3 and is refused. The fields are compared untrimmed, and the
    // digest later sent is of the untrimmed confirmation.
    const std::string trimmed = platform::text::trim(pwdTextField_->text());
    const auto length = platform::text::utf16Length(trimmed);
    if (trimmed.empty()) {
        showAlertView("密码不能为空!");
        return false;
    }
    if (length < 6 || length > 16) {
        showAlertView("密码输入格式不正确!");
        return false;
    }
    if (pwdTextField_->text() != confirmPwdTextField_->text()) {
        showAlertView("两次密码输入不一致!");
        return false;
    }
    return true;
}

void RegistViewController::RegisterRequest()
{
    if (!passwordsAreAcceptable())
        return;
    showProgress();
    auto request = ConnectionManager::getFormDataRequest(platform::Settings::value("CmsApiBaseUrl") + "User/Register");
    request->setRequestMethod("POST");
    request->addPostValue("Phone", phoneTextField_->text());
    request->addPostValue("Code", showsCodeRow() ? codeTextField_->text() : "");
    // The password goes as the MD5 digest of the confirmation, which the check above made equal to
    // the first field.
    request->addPostValue("Password", StringUtils::md5(confirmPwdTextField_->text()));
    request->addPostValue("NewsPaperGroupIdx", platform::Settings::value("NewspaperGroupIdx"));
    request->addPostValue("DeviceKey", DeviceIdItem::deviceId());
    start(request, &RegistViewController::registerFinished, &RegistViewController::requestFailed);
}

void RegistViewController::registerFinished(platform::FormRequest& request)
{
    closeProgress();
    auto reply = envelopeOf(request);
    if (!reply)
        return;
    // A successful registration logs straight in; its message is left to logInFinished.
    if (reply->code == 0)
        logInAction();
    else
        MessageTool::showMessage(reply->message, true);
}

void RegistViewController::ChangePasswordRequest()
{
    // The same checks as a registration: an empty or mistyped confirmation
    // would otherwise set the account's password to the digest of it.
    if (!passwordsAreAcceptable())
        return;
    showProgress();
    auto request = ConnectionManager::getFormDataRequest(
        platform::Settings::value("CmsApiBaseUrl") + "User/ChangePassword", {{"Phone", phoneTextField_->text()}});
    request->setRequestMethod("POST");
    request->addPostValue("CheckCode", codeTextField_->text());
    request->addPostValue("NewPwd", StringUtils::md5(confirmPwdTextField_->text()));
    start(request, &RegistViewController::changePasswordFinished, &RegistViewController::requestFailed);
}

void RegistViewController::changePasswordFinished(platform::FormRequest& request)
{
    closeProgress();
    auto reply = envelopeOf(request);
    if (!reply)
        return;
    if (reply->code == 0) {
        // Success also logs in at once with the new password, and the server's message is shown
        // either way.
        startCountdown();
        logInAction();
    }
    MessageTool::showMessage(reply->message, true);
}

void RegistViewController::logInAction()
{
    showProgress();
    TextFiledResignFirstResponder();
    auto request = LoginRequest::make(phoneTextField_->text(), StringUtils::md5(confirmPwdTextField_->text()));
    start(request, &RegistViewController::logInFinished, &RegistViewController::logInFailed);
}

void RegistViewController::logInFinished(platform::FormRequest& request)
{
    closeProgress();
    const LoginRequest::Reply reply = LoginRequest::read(request.responseString());
    // Any failure, or a reply outdated by a later login or logout, goes back to the previous
    // screen; only a refusal shows the server's message.
    if (!reply.succeeded() || !LoginRequest::answersCurrentSession(request)) {
        if (reply.outcome == LoginRequest::Outcome::Refused)
            MessageTool::showMessage(reply.message, true);
        baseBack();
        return;
    }
    LoginRequest::signIn(reply);
    LoginRequest::keep(reply, phoneTextField_->text(), StringUtils::md5(confirmPwdTextField_->text()));
    leaveAfterLogin();
    platform::NotificationCenter::defaultCenter().post("loginSuccessUpdataUser");
    MessageTool::showMessage(reply.message, true);
}

void RegistViewController::logInFailed(platform::FormRequest&)
{
    closeProgress();
    // A login that could not reach the server goes back without a message.
    baseBack();
}

void RegistViewController::leaveAfterLogin()
{
    // Registration goes on to the invite-code screen, tagged when it is an InviteCodeScreen. A
    // reset returns to the root of the stack, except in login-first mode, where a new tab bar
    // replaces the window's root.
    if (isRegistMode()) {
        stopCountdown();
        auto invite = ScreenFactory::make("InviteCodeViewController");
        if (auto tagged = std::dynamic_pointer_cast<InviteCodeScreen>(invite))
            tagged->setStrTag("注 册");
        if (auto stack = navigationController())
            stack->pushViewController(invite, true);
        return;
    }
    if (!CommonInstance::instance().loginFirstMode()) {
        Back();
        return;
    }
    auto app = ConnectionManager::getAppDelegate();
    if (app && app->window)
        app->window->setRootViewController(std::make_shared<BaseTabBarController>());
}

void RegistViewController::Back()
{
    stopCountdown();
    if (auto stack = navigationController())
        stack->popToRootViewControllerAnimated(true);
}

void RegistViewController::showAlertView(const std::string& text)
{
    // No delegate: the base screen answers alerts as the session-ended prompt.
    auto alert = std::make_shared<platform::AlertView>("提示", text, std::weak_ptr<platform::AlertViewDelegate>{}, "确定");
    alert->show();
}

void RegistViewController::handleTapFrom(platform::GestureRecognizer&)
{
    if (auto window = platform::Application::shared().keyWindow())
        window->endEditing(true);
    TextFiledResignFirstResponder();
}

void RegistViewController::TextFiledResignFirstResponder()
{
    for (const auto& field : {phoneTextField_, codeTextField_, pwdTextField_, confirmPwdTextField_})
        if (field)
            field->resignFirstResponder();
}
