#pragma once

#include <memory>
#include <string>

#include "platform/ui/SearchBarDelegate.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/View.h"

namespace platform {

class Button;

// A search field with an optional cancel button ("取消"). A tap on the field makes
// it first responder; the keyboard's return key is the search key.
class SearchBar : public View, public TextInput {
public:
    static constexpr const char* kCancelTitle = "取消";

    SearchBar();
    explicit SearchBar(const Rect& frame);
    std::string className() const override { return "SearchBar"; }

    const std::string& text() const { return text_; }
    // Sets the text as code does: no delegate questions.
    void setText(const std::string& text) { text_ = text; }
    const std::string& placeholder() const { return placeholder_; }
    void setPlaceholder(const std::string& placeholder) { placeholder_ = placeholder; }
    bool showsCancelButton() const { return showsCancel_; }
    void setShowsCancelButton(bool shows, bool animated = false);
    const Color& barTintColor() const { return barTintColor_; }
    void setBarTintColor(const Color& color) { barTintColor_ = color; }
    KeyboardType keyboardType() const override { return keyboardType_; }
    void setKeyboardType(KeyboardType type) { keyboardType_ = type; }

    void setDelegate(std::weak_ptr<SearchBarDelegate> delegate) { delegate_ = std::move(delegate); }

    bool canBecomeFirstResponder() const override { return true; }
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;
    bool showsKeyboard() const override { return true; }

    void insertText(const std::string& text) override;
    void deleteBackward() override;
    void pressReturn() override;

    void touchesEnded(const Touch& touch) override;
    void layoutSubviews() override;

    std::string dumpText() const override { return text_; }
    std::vector<std::string> dumpState() const override;
    // The bar tint around a rounded white field with a magnifier and the text,
    // or the placeholder in grey; while editing, a caret after the text, whose
    // end shows however long it is (editing::drawInputLine).
    void draw(ImageContext& context, const Rect& rect) override;

private:
    void change(TextRange range, const std::string& replacement);
    void makeCancelButton();

    std::string text_;
    std::string placeholder_;
    bool showsCancel_ = false;
    Color barTintColor_ = Color::white(0.79);
    KeyboardType keyboardType_ = KeyboardType::Default;
    std::shared_ptr<Button> cancelButton_;
    std::weak_ptr<SearchBarDelegate> delegate_;
};

} // namespace platform
