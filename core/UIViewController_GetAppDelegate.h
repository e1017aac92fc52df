#pragma once

#include <memory>

class RQAppDelegate;

// The shared application's delegate, for any screen.
namespace UIViewController_GetAppDelegate {

std::shared_ptr<RQAppDelegate> getAppDelegate();

} // namespace UIViewController_GetAppDelegate
