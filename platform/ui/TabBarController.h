#pragma once

#include <memory>
#include <vector>

#include "platform/graphics/Rect.h"
#include "platform/ui/TabBarControllerDelegate.h"
#include "platform/ui/ViewController.h"

namespace platform {

class TabBar;

// Screens side by side behind a tab bar; the selected one is on screen. The tab
// stack owns its screens.
class TabBarController : public ViewController {
public:
    std::string className() const override { return "TabBarController"; }

    const std::vector<std::shared_ptr<ViewController>>& viewControllers() const { return childViewControllers(); }
    void setViewControllers(const std::vector<std::shared_ptr<ViewController>>& screens, bool animated = false);
    int selectedIndex() const { return selected_; }
    // Shows the tab at `index` (the previous one disappears); an index out of range does nothing.
    void setSelectedIndex(int index);
    std::shared_ptr<ViewController> selectedViewController() const;
    void setSelectedViewController(const std::shared_ptr<ViewController>& screen);

    std::shared_ptr<TabBar> tabBar();
    // Re-reads the tab items of the screens (titles, images, badges); a navigation
    // stack without an item of its own shows its root screen's.
    void refreshTabBar();
    void setDelegate(std::weak_ptr<TabBarControllerDelegate> delegate) { delegate_ = std::move(delegate); }

    void loadView() override;
    // The area of the selected screen's view: above the bar when it is opaque and shown.
    Rect contentFrame();
    // A tap on a tab, as the user makes it: asks the delegate, selects, tells it.
    void userSelectedIndex(int index);

protected:
    std::vector<std::shared_ptr<ViewController>> childrenForAppearance() const override;
    std::shared_ptr<ViewController> shownChild() const override { return selectedViewController(); }

private:
    void showSelected();

    int selected_ = 0;
    std::shared_ptr<TabBar> bar_;
    std::weak_ptr<TabBarControllerDelegate> delegate_;
};

} // namespace platform
