#pragma once

#include <memory>

namespace platform {

class TabBarController;
class ViewController;

// Asked before and told after the user picks a tab. Empty default bodies.
class TabBarControllerDelegate {
public:
    virtual ~TabBarControllerDelegate() = default;
    virtual bool shouldSelectViewController(TabBarController& tabs, const std::shared_ptr<ViewController>& screen)
    {
        (void)tabs;
        (void)screen;
        return true;
    }
    virtual void didSelectViewController(TabBarController& tabs, const std::shared_ptr<ViewController>& screen)
    {
        (void)tabs;
        (void)screen;
    }
};

} // namespace platform
