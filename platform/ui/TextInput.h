#pragma once

#include <string>

namespace platform {

enum class KeyboardType { Default, ASCIICapable, NumbersAndPunctuation, URL, NumberPad, PhonePad, EmailAddress, DecimalPad };
enum class ReturnKeyType { Default, Go, Next, Search, Send, Done };

// What the keyboard does to the view holding first responder: the text input
// views (text field, text view, search bar) implement it.
class TextInput {
public:
    virtual ~TextInput() = default;
    // One keystroke or one committed word of an input method, at the end of the text.
    virtual void insertText(const std::string& text) = 0;
    // The delete key: the last character goes.
    virtual void deleteBackward() = 0;
    // The return key.
    virtual void pressReturn() = 0;
    virtual KeyboardType keyboardType() const = 0;
};

} // namespace platform
