/*
 * Sets a list's top inset to status bar plus navigation bar height and scrolls to the start of the
 * content.
 */
#include "core/BarsInset.h"

#include "platform/ui/NavigationBar.h"
#include "platform/ui/ScrollView.h"

namespace {
constexpr double kStatusBarHeight = 20;
} // namespace

void BarsInset::adjust(platform::ScrollView& list)
{
    const double top = kStatusBarHeight + platform::NavigationBar::kHeight;
    list.setContentInset({top, 0, 0, 0});
    list.setContentOffset({0, -top});
}
