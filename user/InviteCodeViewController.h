#pragma once

#include <memory>
#include <string>

#include "core/BaseViewController.h"
#include "core/InviteCodeScreen.h"

namespace platform {
class Button;
class FormRequest;
class GestureRecognizer;
class Hud;
class TextField;
class View;
} // namespace platform

// The invitation code a signed-in reader got from another reader, sent to the
// server. Its tag is its title and its mode: "注 册" right after a
// registration, where the reader may skip the step, and "填写邀请码" from the
// user centre. After a registration every way out (skip, back, a good code in
// login-first mode) leads into the app, never back to the registration form.
class InviteCodeViewController : public BaseViewController, public InviteCodeScreen {
public:
    static constexpr const char* kAfterRegistration = "注 册";
    static constexpr const char* kFromUserCentre = "填写邀请码";

    std::string className() const override { return "InviteCodeViewController"; }

    void setStrTag(std::string tag) override { strTag_ = std::move(tag); }
    const std::string& strTag() const { return strTag_; }

    void viewDidLoad() override;

    // Sends the code as typed, also when it is empty: the server decides.
    void determineAction();
    // A new tab frame becomes the window's root, whatever the mode.
    void skipBtnAction();
    // From the user centre the screen pops; otherwise as skipBtnAction.
    void baseBack() override;
    void handleTapFrom(platform::GestureRecognizer& recognizer);
    void TextFiledResignFirstResponder();

    const std::shared_ptr<platform::TextField>& inviteTextFiled() const { return inviteTextFiled_; }
    const std::shared_ptr<platform::Button>& determineButton() const { return determineBtn_; }
    // Null unless the screen follows a registration.
    const std::shared_ptr<platform::Button>& skipButton() const { return skipBtn_; }

private:
    void applyFinished(platform::FormRequest& request);
    void applyFailed(platform::FormRequest& request);
    void closeProgress();

    std::string strTag_;
    std::shared_ptr<platform::View> Bgview_;
    std::shared_ptr<platform::TextField> inviteTextFiled_;
    std::shared_ptr<platform::Button> determineBtn_;
    std::shared_ptr<platform::Button> skipBtn_;
    std::shared_ptr<platform::Hud> weakProgressHUD_;
};
