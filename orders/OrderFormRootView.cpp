/*
 * Passes a touch end to the base view, then runs onTouchesEnded if set.
 */
#include "orders/OrderFormRootView.h"

void OrderFormRootView::touchesEnded(const platform::Touch& touch)
{
    platform::View::touchesEnded(touch);
    if (onTouchesEnded)
        onTouchesEnded();
}
