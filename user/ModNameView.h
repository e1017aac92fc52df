#pragma once

#include <memory>

#include "platform/ui/TextFieldDelegate.h"
#include "user/BaseBackgroundView.h"

class modNameViewDelegate;

namespace platform {
class GestureRecognizer;
class TextField;
} // namespace platform

// The nickname dialog of the settings screen: one field and a cancel and a
// confirm button. It only collects the nickname, checks nothing and hands it
// to its delegate, which sends it and hides the dialog when the server answers.
class ModNameView : public BaseBackgroundView, public platform::TextFieldDelegate {
public:
    static constexpr double kPanelHeight = 160;

    explicit ModNameView(const platform::Rect& frame);
    std::string className() const override { return "ModNameView"; }

    void AutoTextFieldBecomeFirstResponder();
    // A tap anywhere on the backdrop only takes the keyboard away.
    void handleTapFrom(platform::GestureRecognizer& recognizer);
    // Cancel and close both hide the dialog and leave the field empty.
    void showSureButtonEnable();
    void closebtnAction() override;
    void sureButtonAction();

    std::weak_ptr<modNameViewDelegate> delegate;
    std::shared_ptr<platform::TextField> nameTextFiled;
};
