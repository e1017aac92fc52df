/*
 * Turns the layer's contents-window left edge into a digit: x 0.3 times 10 rounds to 3.
 */
#include "mall/PanicBuyingDigitView.h"

#include <cmath>

int PanicBuyingDigitView::digit() const
{
    return static_cast<int>(std::lround(contentsRect().x * 10));
}
