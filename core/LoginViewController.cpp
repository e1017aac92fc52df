/*
 * Shows the login form and carries a typed login from the tap to the session. viewDidLoad stacks
 * two field boxes, a forgotten-password link and the register and log-in buttons on a grey content
 * view. logInAction checks the fields, shows a progress overlay and sends the login.
 * requestFinished then reads the reply, applies and keeps the session, fills the web shop user
 * cache, posts the login notifications and leaves the screen. progress_ is the one overlay shared
 * between the send and its reply or failure, and closeProgress alone clears it.
 */
#include "core/LoginViewController.h"

#include "core/BaseTabBarController.h"
#include "core/CommonInstance.h"
#include "core/LoginRequest.h"
#include "core/MessageTool.h"
#include "core/RQAppDelegate.h"
#include "core/RegistViewController.h"
#include "core/StringUtils.h"
#include "core/UIImage_Tint.h"
#include "core/WebShopUserCache.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/WeakCall.h"
#include "platform/graphics/Image.h"
#include "platform/net/FormRequest.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Device.h"
#include "platform/ui/Hud.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"

using platform::Color;
using platform::Rect;
namespace json = platform::json;

namespace {

constexpr const char* kProgressText = "努力加载中...";

// A white box of the form with its icon, its label and its field.
std::shared_ptr<platform::TextField> addFieldBox(platform::View& content, const Rect& frame, const std::string& icon,
                                                 const std::string& title, const std::string& placeholder)
{
    auto box = std::make_shared<platform::View>(frame);
    box->setBackgroundColor(Color::white());
    content.addSubview(box);

    auto image = std::make_shared<platform::ImageView>(Rect{10, 15, 12, 21});
    image->setImage(platform::Image::named(icon));
    box->addSubview(image);

    auto label = std::make_shared<platform::Label>(Rect{25, 15, 60, 21});
    label->setText(title);
    label->setFont(platform::Font::system(17));
    label->setTextColor(Color::rgb255(178, 178, 178));
    box->addSubview(label);

    // The field starts 3 points past the label's right edge (25 + 60 + 3 = 88) and is 100 points
    // narrower than the box, so a 300-wide box gets a 200-wide field.
    auto field = std::make_shared<platform::TextField>(
        Rect{label->frame().maxX() + 3, 11, frame.width - 100, 30});
    field->setBackgroundColor(Color::clear());
    field->setPlaceholder(placeholder);
    field->setTextColor(Color::rgb255(50, 50, 50));
    field->setFont(platform::Font::system(15));
    box->addSubview(field);
    return field;
}

// A tinted image button of the form.
std::shared_ptr<platform::Button> addImageButton(platform::View& content, const Rect& frame, const std::string& image)
{
    auto button = std::make_shared<platform::Button>(frame);
    // Each button image is tinted with the app's chosen colour, the same colour that tints the bar
    // in login-first mode.
    button->setImage(UIImage_Tint::imageWithTintColor(platform::Image::named(image), RQAppDelegate::getChooseColor()));
    content.addSubview(button);
    return button;
}

} // namespace

void LoginViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    const platform::Size screen = platform::Device::screenSize();
    const double width = screen.width;

    // The two modes differ only in setBackTitle's second argument and, in login-first mode, a bar
    // tinted with the chosen colour.
    if (CommonInstance::instance().loginFirstMode()) {
        setBackTitle("登  录", false);
        if (auto stack = navigationController())
            stack->navigationBar()->setBarTintColor(RQAppDelegate::getChooseColor());
    } else {
        setBackTitle("登  录", true);
    }

    // The content starts 64 points down and takes the rest of the screen's height.
    contentView_ = std::make_shared<platform::View>(Rect{0, 64, width, screen.height - 64});
    contentView_->setBackgroundColor(Color::rgb255(240, 240, 240));
    view()->addSubview(contentView_);

    const Rect nameBox{10, 25, width - 20, 50};
    userNameField_ = addFieldBox(*contentView_, nameBox, "iphoneImg", "用户名:", "请输入用户名");
    userNameField_->setKeyboardType(platform::KeyboardType::NumberPad);

    // Each box sits 10 points under the one above. The name box ends at 75, so the password box
    // spans 85 to 135 and the link starts at 145.
    const Rect passwordBox{10, nameBox.maxY() + 10, width - 20, 50};
    passWordField_ = addFieldBox(*contentView_, passwordBox, "PassWordImg", "密    码:", "请输入密码");
    passWordField_->setSecureTextEntry(true);

    auto forget = std::make_shared<platform::Button>(Rect{width - 10 - 90, passwordBox.maxY() + 10, 90, 40});
    forget->setTitle("忘记密码?");
    forget->setTitleColor(Color::white(0.407));
    forget->setBackgroundColor(Color::clear());
    forget->addAction(platform::ControlEvent::TouchUpInside,
                      platform::weakCall(this, &LoginViewController::forgetPassWordAction));
    contentView_->addSubview(forget);

    // Both buttons share one row 15 points under the link, at 200 with the numbers above, one at
    // each side of the content view.
    const double buttonsY = forget->frame().maxY() + 15;
    auto registration = addImageButton(*contentView_, Rect{10, buttonsY, 125, 30}, "registerImg");
    registration->addAction(platform::ControlEvent::TouchUpInside,
                            platform::weakCall(this, &LoginViewController::registerAction));
    auto login = addImageButton(*contentView_, Rect{width - 10 - 125, buttonsY, 125, 30}, "logInImg");
    login->addAction(platform::ControlEvent::TouchUpInside,
                     platform::weakCall(this, &LoginViewController::logInAction));

    contentView_->addGestureRecognizer(std::make_shared<platform::TapGestureRecognizer>(
        platform::weakCall(this, &LoginViewController::handleTapFrom)));

    // The name field takes focus as soon as the view has loaded.
    userNameField_->becomeFirstResponder();
}

void LoginViewController::logInAction()
{
    const std::string userName = userNameField_->text();
    const std::string password = passWordField_->text();
    // Fields that hold only spaces count as empty, but the values sent are the untrimmed text.
    if (StringUtils::trim(userName).empty() || StringUtils::trim(password).empty()) {
        auto alert = std::make_shared<platform::AlertView>("提示", "输入框不能为空", std::weak_ptr<platform::AlertViewDelegate>{},
                                                           "确定", std::vector<std::string>{});
        alert->show();
        return;
    }

    // The overlay is kept in progress_ so the finish or failure handler can hide it. The keyboard
    // goes away before the request is made.
    progress_ = MessageTool::showProcessMessage(kProgressText);
    TextFiledResignFirstResponder();

    // The name and password are sent as typed; the reply keeps what was sent,
    // whatever the fields hold by the time it comes.
    const std::string digest = StringUtils::md5(password);
    auto request = LoginRequest::make(userName, digest);
    std::weak_ptr<LoginViewController> weak = sharedAs<LoginViewController>();
    request->setDelegate(weak);
    // The finish callback is bound to the name and digest that were sent, and requestFinished
    // receives them along with the request.
    request->onFinished = platform::weakCall(weak, &LoginViewController::requestFinished, userName, digest);
    // A failed request only closes the overlay.
    request->onFailed = platform::weakCall(weak, &LoginViewController::closeProgress);
    request->startAsynchronous();
}

void LoginViewController::requestFinished(const std::string& userName, const std::string& passwordDigest,
                                          platform::FormRequest& request)
{
    // The overlay goes first, whatever the reply holds.
    closeProgress();
    const LoginRequest::Reply reply = LoginRequest::read(request.responseString());
    if (reply.outcome == LoginRequest::Outcome::Unreadable) {
        // A reply that cannot be read is no login: nothing is stored.
        MessageTool::showMessage("系统错误", true);
        return;
    }
    if (reply.succeeded() && !LoginRequest::answersCurrentSession(request)) {
        // Another login or a logout came first; this reply belongs to no session now.
        return;
    }
    // The order is the session in memory first, then the stored credentials, then the web shop
    // user built from "Data", and only after that the notifications and leaving.
    if (reply.succeeded()) {
        LoginRequest::signIn(reply);
        LoginRequest::keep(reply, userName, passwordDigest);
        saveUserInfoToCacheModelWithDic(reply.data);

        auto& center = platform::NotificationCenter::defaultCenter();
        center.post("YZ_loginSuccessUpdataUser");
        // "voteloginSuccess" is posted only when the screen was opened with the tag "votelogin",
        // between the two general login notices.
        if (pushTag == "votelogin")
            center.post("voteloginSuccess");
        center.post("loginSuccessUpdataUser");
        center.post("refreshSubmitOrders");
        leave();
    }
    // The server's message shows for a success and for a refusal alike. A success that another
    // login superseded has already returned above without one.
    MessageTool::showMessage(reply.message, true);
}

void LoginViewController::closeProgress()
{
    // Without an overlay, as on a second call, nothing happens. Resetting progress_ after the hide
    // keeps a later call from hiding it again.
    if (!progress_)
        return;
    progress_->setRemoveFromSuperViewOnHide(true);
    progress_->hide(true);
    progress_.reset();
}

void LoginViewController::leave()
{
    // In login-first mode, unless the tag is "againLogin", the window's root becomes a new tab bar
    // controller instead of the screen going back. Otherwise the screen pops from its stack or,
    // when presented, dismisses itself.
    if (CommonInstance::instance().loginFirstMode() && pushTag != "againLogin") {
        auto app = std::dynamic_pointer_cast<RQAppDelegate>(platform::Application::shared().delegate());
        if (app && app->window)
            app->window->setRootViewController(std::make_shared<BaseTabBarController>());
        return;
    }
    if (navigationController())
        baseBack();
    else if (presentingViewController())
        dismissViewControllerAnimated(true);
}

void LoginViewController::handleTapFrom()
{
    // A tap on the background ends editing on the key window and resigns both fields, so the
    // keyboard goes.
    if (auto key = platform::Application::shared().keyWindow())
        key->endEditing(true);
    TextFiledResignFirstResponder();
}

void LoginViewController::TextFiledResignFirstResponder()
{
    userNameField_->resignFirstResponder();
    passWordField_->resignFirstResponder();
}

void LoginViewController::saveUserInfoToCacheModelWithDic(const nlohmann::json& data)
{
    WebShopUserCache* cache = WebShopUserCache::shared();
    // Without a shared cache, no web shop user is stored and the "YZUserLogined" flag stays unset.
    if (!cache)
        return;
    cache->setBid(json::textValue(json::member(data, "ID")));
    cache->setGender(json::textValue(json::member(data, "Sex")));
    cache->setName(json::textValue(json::member(data, "User_Name")));
    // Name and nickname both come from "User_Name", and the numeric "ID" is stored as text.
    cache->setNickName(json::textValue(json::member(data, "User_Name")));
    cache->setAvatar(json::textValue(json::member(data, "ImageUrl")));
    cache->setTelephone(json::textValue(json::member(data, "Phone")));
    cache->setIsLogined(true);
    auto& defaults = platform::UserDefaults::standard();
    defaults.setString("YZUserLogined", "true");
    defaults.synchronize();
}

void LoginViewController::registerAction()
{
    TextFiledResignFirstResponder();
    auto form = std::make_shared<RegistViewController>();
    // Registration and the forgotten password open the same form, told apart by strTag. Outside a
    // navigation stack the form is made but never shown.
    form->strTag = "Regist";
    if (auto stack = navigationController())
        stack->pushViewController(form, true);
}

void LoginViewController::forgetPassWordAction()
{
    TextFiledResignFirstResponder();
    auto form = std::make_shared<RegistViewController>();
    form->strTag = "Forget";
    if (auto stack = navigationController())
        stack->pushViewController(form, true);
}
