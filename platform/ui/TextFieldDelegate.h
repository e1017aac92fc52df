#pragma once

#include <string>

#include "platform/graphics/TextRange.h"

namespace platform {

class TextField;

// Asked and told about editing a text field. Empty default bodies; questions answer true.
class TextFieldDelegate {
public:
    virtual ~TextFieldDelegate() = default;
    virtual bool textFieldShouldBeginEditing(TextField& field) { (void)field; return true; }
    virtual void textFieldDidBeginEditing(TextField& field) { (void)field; }
    virtual bool textFieldShouldEndEditing(TextField& field) { (void)field; return true; }
    virtual void textFieldDidEndEditing(TextField& field) { (void)field; }
    // `range` (UTF-16 units) of the current text would become `replacement`.
    virtual bool shouldChangeCharactersInRange(TextField& field, TextRange range, const std::string& replacement)
    {
        (void)field;
        (void)range;
        (void)replacement;
        return true;
    }
    virtual bool textFieldShouldReturn(TextField& field) { (void)field; return true; }
    virtual bool textFieldShouldClear(TextField& field) { (void)field; return true; }
};

} // namespace platform
