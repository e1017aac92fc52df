#pragma once

#include <memory>

#include "platform/ui/TextFieldDelegate.h"
#include "user/BaseBackgroundView.h"

namespace platform {
class GestureRecognizer;
class Hud;
class TextField;
} // namespace platform

// The password dialog of the settings screen: the old password, the new one
// and its confirmation, sent by the dialog itself to "User/UpdatePassword" as
// digests. It stays open with its texts on a refusal or a failed request, and
// closes with its fields emptied once the server accepts the change.
class PassWordView : public BaseBackgroundView, public platform::TextFieldDelegate {
public:
    static constexpr double kPanelHeight = 230;

    explicit PassWordView(const platform::Rect& frame);
    std::string className() const override { return "PassWordView"; }

    void AutoTextFieldBecomeFirstResponder();
    void handleTapFrom(platform::GestureRecognizer& recognizer);
    void TextFiledResignFirstResponder();
    // Cancel and close hide the dialog and empty the three fields.
    void showSureButtonEnable();
    void closebtnAction() override;
    void sureButtonAction();
    // Sends the change unless the new password and its confirmation differ.
    void getUpdatePasswordRequest();

    std::shared_ptr<platform::TextField> orgPassWordTextFiled;
    std::shared_ptr<platform::TextField> newPassWordTextFiled;
    std::shared_ptr<platform::TextField> detPassWordTextFiled;
    std::shared_ptr<platform::Hud> weakProgressHUD;

private:
    void hideProgress();
    void emptyFields();
};
