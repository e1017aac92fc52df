#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/BaseViewController.h"
#include "platform/ui/TextFieldDelegate.h"

namespace platform {
class Button;
class FormRequest;
class GestureRecognizer;
class Hud;
class Label;
class TextField;
class Timer;
class View;
} // namespace platform

// One form for two tasks: registering a new account by mobile number (strTag
// "Regist") and setting a new password for an existing one (strTag "Forget").
// The reader asks for an SMS code, which locks the send button for a 300-count
// countdown, types the password twice and sends the form; a good answer is
// followed at once by a login with the new credentials.
class RegistViewController : public BaseViewController, public platform::TextFieldDelegate {
public:
    static constexpr int kCountdownStart = 300;

    RegistViewController() = default;
    // The countdown ends with its screen.
    ~RegistViewController() override;
    std::string className() const override { return "RegistViewController"; }

    void viewDidLoad() override;

    // The SMS-code request of the send button.
    void sendBtnAction();
    // The next button: closes the keyboard, then registers or changes the password.
    void nextAction();
    void RegisterRequest();
    void ChangePasswordRequest();
    // The login with the new credentials that follows a good form.
    void logInAction();
    // One tick of the countdown.
    void timeDown();
    // Stops the countdown and returns to the root of the navigation stack.
    void Back();
    // Alert "提示" with the text and the single button "确定".
    void showAlertView(const std::string& text);
    void handleTapFrom(platform::GestureRecognizer& recognizer);
    void TextFiledResignFirstResponder();

    // "Regist" or "Forget", set before the screen is pushed.
    std::string strTag;

    // The form's parts, for the screen's owners and tests.
    const std::shared_ptr<platform::TextField>& phoneField() const { return phoneTextField_; }
    const std::shared_ptr<platform::TextField>& codeField() const { return codeTextField_; }
    const std::shared_ptr<platform::TextField>& passwordField() const { return pwdTextField_; }
    const std::shared_ptr<platform::TextField>& confirmationField() const { return confirmPwdTextField_; }
    const std::shared_ptr<platform::Button>& sendButton() const { return sendBtn_; }
    const std::shared_ptr<platform::Button>& nextButton() const { return nextBtn_; }
    const std::shared_ptr<platform::Label>& countLabel() const { return countLabel_; }
    bool isCountingDown() const { return timer_ != nullptr; }

private:
    bool isRegistMode() const { return strTag == "Regist"; }
    // Whether the form has the code row: always when recovering a password,
    // when registering only while the server asks for an SMS code.
    bool showsCodeRow() const;
    // The local checks of the password fields; shows the first failure and answers false.
    bool passwordsAreAcceptable();
    void startCountdown();
    void stopCountdown();
    void showProgress();
    void closeProgress();
    // Starts a request of the form with this screen as its delegate.
    void start(const std::shared_ptr<platform::FormRequest>& request,
               void (RegistViewController::*finished)(platform::FormRequest&),
               void (RegistViewController::*failed)(platform::FormRequest&));
    void sendCodeFinished(platform::FormRequest& request);
    void registerFinished(platform::FormRequest& request);
    void changePasswordFinished(platform::FormRequest& request);
    void logInFinished(platform::FormRequest& request);
    void requestFailed(platform::FormRequest& request);
    void logInFailed(platform::FormRequest& request);
    // After the login: leaves the form as its mode says.
    void leaveAfterLogin();

    std::shared_ptr<platform::View> contentView_;
    std::shared_ptr<platform::TextField> phoneTextField_;
    std::shared_ptr<platform::TextField> codeTextField_;
    std::shared_ptr<platform::TextField> pwdTextField_;
    std::shared_ptr<platform::TextField> confirmPwdTextField_;
    std::shared_ptr<platform::Timer> timer_;
    std::int32_t count_ = kCountdownStart;
    std::shared_ptr<platform::Button> sendBtn_;
    std::shared_ptr<platform::Button> nextBtn_;
    std::shared_ptr<platform::Label> countdownLabel_;
    std::shared_ptr<platform::Label> countLabel_;
    std::shared_ptr<platform::Hud> HUD_;
};
