#pragma once

#include <memory>

namespace platform {

class NavigationController;
class ViewController;

// Told when a navigation stack shows another screen on top. Empty default bodies.
class NavigationControllerDelegate {
public:
    virtual ~NavigationControllerDelegate() = default;
    virtual void willShowViewController(NavigationController& navigation,
                                        const std::shared_ptr<ViewController>& screen, bool animated)
    {
        (void)navigation;
        (void)screen;
        (void)animated;
    }
    virtual void didShowViewController(NavigationController& navigation,
                                       const std::shared_ptr<ViewController>& screen, bool animated)
    {
        (void)navigation;
        (void)screen;
        (void)animated;
    }
};

} // namespace platform
