#pragma once

#include <memory>

namespace platform {
class Image;
class ViewController;
} // namespace platform

// A picture of a screen.
namespace UIViewController_ScreenShot {

// The screen's view drawn into a bitmap of its bounds' size at scale 1 (one
// pixel a point), as an image.
std::shared_ptr<platform::Image> screenShot(platform::ViewController& screen);

} // namespace UIViewController_ScreenShot
