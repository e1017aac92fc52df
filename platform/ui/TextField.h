#pragma once

#include <memory>
#include <string>

#include "platform/graphics/Font.h"
#include "platform/ui/Control.h"
#include "platform/graphics/TextAlignment.h"
#include "platform/ui/TextFieldDelegate.h"
#include "platform/ui/TextInput.h"

namespace platform {

enum class TextBorderStyle { None, Line, Bezel, RoundedRect };
enum class TextFieldViewMode { Never, WhileEditing, UnlessEditing, Always };

// One line of editable text. A tap makes it first responder (the keyboard comes
// up); typing asks the delegate, changes the text and sends EditingChanged.
class TextField : public Control, public TextInput {
public:
    using Control::Control;
    std::string className() const override { return "TextField"; }

    const std::string& text() const { return text_; }
    // Sets the text as code does: no delegate questions, no events.
    void setText(const std::string& text) { text_ = text; }
    const std::string& placeholder() const { return placeholder_; }
    void setPlaceholder(const std::string& placeholder) { placeholder_ = placeholder; }
    const Font& font() const { return font_; }
    void setFont(const Font& font) { font_ = font; }
    const Color& textColor() const { return textColor_; }
    void setTextColor(const Color& color) { textColor_ = color; }
    TextAlignment textAlignment() const { return alignment_; }
    void setTextAlignment(TextAlignment alignment) { alignment_ = alignment; }
    bool isSecureTextEntry() const { return secure_; }
    void setSecureTextEntry(bool secure) { secure_ = secure; }
    KeyboardType keyboardType() const override { return keyboardType_; }
    void setKeyboardType(KeyboardType type) { keyboardType_ = type; }
    ReturnKeyType returnKeyType() const { return returnKeyType_; }
    void setReturnKeyType(ReturnKeyType type) { returnKeyType_ = type; }
    TextBorderStyle borderStyle() const { return borderStyle_; }
    void setBorderStyle(TextBorderStyle style) { borderStyle_ = style; }
    TextFieldViewMode clearButtonMode() const { return clearMode_; }
    void setClearButtonMode(TextFieldViewMode mode) { clearMode_ = mode; }
    const std::shared_ptr<View>& leftView() const { return leftView_; }
    void setLeftView(std::shared_ptr<View> view, TextFieldViewMode mode = TextFieldViewMode::Always);
    bool isEditing() const { return isFirstResponder(); }

    void setDelegate(std::weak_ptr<TextFieldDelegate> delegate) { delegate_ = std::move(delegate); }

    bool canBecomeFirstResponder() const override { return isEnabled(); }
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;
    bool showsKeyboard() const override { return true; }

    void insertText(const std::string& text) override;
    void deleteBackward() override;
    void pressReturn() override;
    // The clear button: asks the delegate, then empties the text.
    void clear();

    std::string dumpText() const override;
    std::vector<std::string> dumpState() const override;
    // Its border, then the text (dots for secure entry), or the placeholder in
    // grey while it is empty, on one line in the middle; while editing, a caret
    // after the text, whose end shows however long it is (editing::drawInputLine).
    void draw(ImageContext& context, const Rect& rect) override;

protected:
    void tapped(Point point) override;

private:
    bool change(TextRange range, const std::string& replacement);

    std::string text_;
    std::string placeholder_;
    Font font_ = Font::system(17);
    Color textColor_ = Color::black();
    TextAlignment alignment_ = TextAlignment::Left;
    bool secure_ = false;
    KeyboardType keyboardType_ = KeyboardType::Default;
    ReturnKeyType returnKeyType_ = ReturnKeyType::Default;
    TextBorderStyle borderStyle_ = TextBorderStyle::None;
    TextFieldViewMode clearMode_ = TextFieldViewMode::Never;
    std::shared_ptr<View> leftView_;
    std::weak_ptr<TextFieldDelegate> delegate_;
};

} // namespace platform
