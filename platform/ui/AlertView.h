#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/AlertViewDelegate.h"
#include "platform/ui/View.h"

namespace platform {

class TextField;

enum class AlertViewStyle { Default, SecureTextInput, PlainTextInput, LoginAndPasswordInput };

// A centred alert with a title, a message and buttons; the cancel button, when
// given, has index 0 and the others follow in order. show() puts it over every
// window (the overlay stack keeps it alive while it shows); the user's answer
// goes to the delegate (held weakly) and to onClick, then the alert goes away.
// An alert without buttons stays until code dismisses it.
class AlertView : public View {
public:
    static constexpr int kNoButton = -1;

    AlertView(std::string title, std::string message, std::weak_ptr<AlertViewDelegate> delegate = {},
              const std::string& cancelButtonTitle = "", const std::vector<std::string>& otherButtonTitles = {});
    std::string className() const override { return "AlertView"; }

    const std::string& title() const { return title_; }
    void setTitle(const std::string& title) { title_ = title; }
    const std::string& message() const { return message_; }
    void setMessage(const std::string& message) { message_ = message; }

    int addButtonWithTitle(const std::string& title);
    std::string buttonTitleAtIndex(int index) const;
    const std::vector<std::string>& buttonTitles() const { return buttons_; }
    int numberOfButtons() const { return static_cast<int>(buttons_.size()); }
    int cancelButtonIndex() const { return cancelIndex_; }
    void setCancelButtonIndex(int index) { cancelIndex_ = index; }
    int firstOtherButtonIndex() const;

    void setDelegate(std::weak_ptr<AlertViewDelegate> delegate) { delegate_ = std::move(delegate); }
    // Runs after the delegate is told of the clicked button.
    std::function<void(AlertView& alert, int buttonIndex)> onClick;

    AlertViewStyle alertViewStyle() const { return style_; }
    void setAlertViewStyle(AlertViewStyle style);
    // The text fields of the input styles; null for an index the style lacks.
    std::shared_ptr<TextField> textFieldAtIndex(int index) const;

    void show();
    bool isShowing() const { return showing_; }
    // The user taps a button: the delegate and onClick hear of it, then the alert goes.
    void clickButtonAtIndex(int index);
    // Code closes the alert as if that button had been chosen, without a click report.
    void dismissWithClickedButtonIndex(int index, bool animated);

    std::string dumpText() const override { return title_; }
    // The screen dimmed under a rounded box in the middle: the title, the
    // message, the input fields, then the buttons (side by side when there are
    // two), in the tint, the cancel button in bold.
    void draw(ImageContext& context, const Rect& rect) override;

private:
    std::string title_;
    std::string message_;
    std::weak_ptr<AlertViewDelegate> delegate_;
    std::vector<std::string> buttons_;
    int cancelIndex_ = kNoButton;
    AlertViewStyle style_ = AlertViewStyle::Default;
    std::vector<std::shared_ptr<TextField>> fields_;
    bool showing_ = false;
};

} // namespace platform
