#pragma once

#include <functional>
#include <string>

#include "platform/ui/Button.h"

// The button at the right end of the channel bar that opens and closes the
// channel editor: the image "Arrow" on the bar's grey.
class YGArrow : public platform::Button {
public:
    explicit YGArrow(const platform::Rect& frame);
    std::string className() const override { return "YGArrow"; }

    // Run on each tap.
    std::function<void()> arrowBtnClickBlock;
};
