#pragma once

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "core/BaseViewController.h"

namespace platform {
class FormRequest;
class Hud;
class TextField;
class View;
} // namespace platform

// The login screen: the root of the window in login-first mode without a
// session, and pushed wherever an action needs a session. A good login keeps
// the session in the shared state, the user defaults, the keychain and the
// web-shop user cache, tells the app in four notifications and leaves the
// screen as its tag says.
class LoginViewController : public BaseViewController {
public:
    std::string className() const override { return "LoginViewController"; }

    void viewDidLoad() override;

    // The login button: checks the two fields and sends the login.
    void logInAction();
    // The registration and "忘记密码?" buttons: close the keyboard and open
    // the registration form in mode "Regist" or "Forget".
    void registerAction();
    void forgetPassWordAction();
    // A tap on the content view closes the keyboard.
    void handleTapFrom();
    // Both fields give up the keyboard.
    void TextFiledResignFirstResponder();
    // Fills the web-shop user cache from the reply's "Data", each value as text.
    static void saveUserInfoToCacheModelWithDic(const nlohmann::json& data);

    // Where the screen was opened from ("againLogin", "votelogin", "RootView"), or empty.
    std::string pushTag;

private:
    // The reply to the login of `userName` with `passwordDigest`, as they were sent.
    void requestFinished(const std::string& userName, const std::string& passwordDigest,
                         platform::FormRequest& request);
    void closeProgress();
    // Leaves the screen after a good login, as the mode and the tag say.
    void leave();

    std::shared_ptr<platform::View> contentView_;
    std::shared_ptr<platform::TextField> userNameField_;
    std::shared_ptr<platform::TextField> passWordField_;
    std::shared_ptr<platform::Hud> progress_;
};
