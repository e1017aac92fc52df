/*
 * Carries out TabRootBar's show-and-hide rule and wires it into TabRootViewController's appearance
 * events; each override first runs the base class's handling, then the matching TabRootBar step.
 */
#include "core/TabRootBar.h"

#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarController.h"

namespace {

void setTabBarHidden(platform::ViewController& root, bool hidden)
{
    // A screen that sits in no tab bar controller has no bar to change, so nothing happens for it.
    if (auto tabs = root.tabBarController())
        tabs->tabBar()->setHidden(hidden);
}

} // namespace

void TabRootBar::willAppear(platform::ViewController& root)
{
    setTabBarHidden(root, false);
}

void TabRootBar::didAppear(platform::ViewController& root)
{
    setTabBarHidden(root, false);
}

void TabRootBar::willDisappear(platform::ViewController& root)
{
    setTabBarHidden(root, true);
}

void TabRootViewController::viewWillAppear(bool animated)
{
    platform::ViewController::viewWillAppear(animated);
    TabRootBar::willAppear(*this);
}

void TabRootViewController::viewDidAppear(bool animated)
{
    platform::ViewController::viewDidAppear(animated);
    TabRootBar::didAppear(*this);
}

void TabRootViewController::viewWillDisappear(bool animated)
{
    platform::ViewController::viewWillDisappear(animated);
    TabRootBar::willDisappear(*this);
}
