#pragma once

#include <memory>
#include <string>

#include "platform/graphics/Font.h"
#include "platform/ui/ScrollView.h"
#include "platform/graphics/TextAlignment.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/TextViewDelegate.h"

namespace platform {

// Several lines of text, editable unless told otherwise, with a placeholder
// shown while it is empty. A tap on an editable text view makes it first responder.
//
// While it is being edited, typing goes to the end of the text, where a caret
// stands, and the view scrolls so that the caret's line shows: its content is
// then as tall as the wrapped text, and a drag moves it. Otherwise it shows its
// text from the top and does not scroll.
class TextView : public ScrollView, public TextInput {
public:
    TextView();
    explicit TextView(const Rect& frame);
    std::string className() const override { return "TextView"; }

    const std::string& text() const { return text_; }
    // Sets the text as code does: no delegate questions.
    void setText(const std::string& text);
    const std::string& placeholder() const { return placeholder_; }
    void setPlaceholder(const std::string& placeholder) { placeholder_ = placeholder; }
    const Color& placeholderColor() const { return placeholderColor_; }
    void setPlaceholderColor(const Color& color) { placeholderColor_ = color; }
    const Font& font() const { return font_; }
    void setFont(const Font& font);
    const Color& textColor() const { return textColor_; }
    void setTextColor(const Color& color) { textColor_ = color; }
    TextAlignment textAlignment() const { return alignment_; }
    void setTextAlignment(TextAlignment alignment) { alignment_ = alignment; }
    bool isEditable() const { return editable_; }
    void setEditable(bool editable);
    KeyboardType keyboardType() const override { return keyboardType_; }
    void setKeyboardType(KeyboardType type) { keyboardType_ = type; }
    ReturnKeyType returnKeyType() const { return returnKeyType_; }
    void setReturnKeyType(ReturnKeyType type) { returnKeyType_ = type; }

    void setTextDelegate(std::weak_ptr<TextViewDelegate> delegate) { textDelegate_ = std::move(delegate); }

    bool canBecomeFirstResponder() const override { return editable_; }
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;
    bool showsKeyboard() const override { return true; }

    void insertText(const std::string& text) override;
    void deleteBackward() override;
    // The return key types a line break.
    void pressReturn() override { insertText("\n"); }

    void touchesEnded(const Touch& touch) override;

    std::string dumpText() const override { return text_; }
    std::vector<std::string> dumpState() const override;
    // The text from the top-left of its content, wrapped at its width, or the
    // placeholder in its colour while the text is empty; only the lines that
    // reach into `rect` are drawn, so a long text costs what shows. While
    // editing, the caret after the text.
    void draw(ImageContext& context, const Rect& rect) override;
    void layoutSubviews() override;

private:
    void change(TextRange range, const std::string& replacement);
    // Where the text is set in the content: its lines' width, from their top.
    Rect textArea() const;
    // While editing: the content as tall as the text, scrolled the least that
    // shows the caret's line; otherwise back at the top.
    void keepCaretInView();

    std::string text_;
    std::string placeholder_;
    Color placeholderColor_ = Color::lightGray();
    Font font_ = Font::system(12);
    Color textColor_ = Color::black();
    TextAlignment alignment_ = TextAlignment::Left;
    bool editable_ = true;
    KeyboardType keyboardType_ = KeyboardType::Default;
    ReturnKeyType returnKeyType_ = ReturnKeyType::Default;
    std::weak_ptr<TextViewDelegate> textDelegate_;
};

} // namespace platform
