#pragma once

#include <memory>

namespace platform {
class View;
class ViewController;
} // namespace platform

namespace UIView_KalAdditions {

// The first screen up the responder chain from the view's superview (the view
// itself is not asked): for a screen's root view, the screen that contains
// that screen, never the screen itself. Null when the chain ends first.
std::shared_ptr<platform::ViewController> viewController(const platform::View& view);

} // namespace UIView_KalAdditions
