#pragma once

#include <memory>

namespace platform {
class ViewController;
}

namespace UIViewController_FindUIViewController {

// The first screen up the responder chain after `screen` itself: the screen
// whose view holds this screen's view. Null when there is none.
std::shared_ptr<platform::ViewController> viewController(platform::ViewController& screen);

} // namespace UIViewController_FindUIViewController
