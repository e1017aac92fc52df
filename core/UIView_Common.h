#pragma once

namespace platform {
class View;
}

// Frame accessors of a view in points, and emptying a view of its subviews.
namespace UIView_Common {

// Removes the last subview until none is left.
void removeAllSubviews(platform::View& view);

double left(const platform::View& view);
double top(const platform::View& view);
double right(const platform::View& view);
double bottom(const platform::View& view);
double width(const platform::View& view);
double height(const platform::View& view);

} // namespace UIView_Common
