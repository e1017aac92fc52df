#pragma once

#include <string>

#include "platform/ui/View.h"

// One digit cell of the flash sale's countdown: its layer shows one of the ten
// equal cells of the digit image, 0 at the left to 9 at the right, through its
// contents window. The screen dump reads the digit from that window.
class PanicBuyingDigitView : public platform::View {
public:
    using platform::View::View;
    std::string className() const override { return "PanicBuyingDigitView"; }

    // The digit the window shows.
    int digit() const;
    std::string dumpText() const override { return std::to_string(digit()); }
};
