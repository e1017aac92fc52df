#pragma once

#include <string>

#include "platform/graphics/TextRange.h"

namespace platform {

class TextView;

// Asked and told about editing a text view. Empty default bodies; questions answer true.
class TextViewDelegate {
public:
    virtual ~TextViewDelegate() = default;
    virtual bool textViewShouldBeginEditing(TextView& view) { (void)view; return true; }
    virtual void textViewDidBeginEditing(TextView& view) { (void)view; }
    virtual bool textViewShouldEndEditing(TextView& view) { (void)view; return true; }
    virtual void textViewDidEndEditing(TextView& view) { (void)view; }
    // `range` (UTF-16 units) of the current text would become `replacement`; the return key sends "\n".
    virtual bool shouldChangeTextInRange(TextView& view, TextRange range, const std::string& replacement)
    {
        (void)view;
        (void)range;
        (void)replacement;
        return true;
    }
    virtual void textViewDidChange(TextView& view) { (void)view; }
};

} // namespace platform
