#pragma once

#include <memory>
#include <vector>

#include "platform/graphics/Rect.h"
#include "platform/ui/NavigationControllerDelegate.h"
#include "platform/ui/ViewController.h"

namespace platform {

class NavigationBar;

// A stack of screens with a navigation bar. The stack owns its screens; a popped
// screen that nothing else holds is destroyed once its transition has finished.
// Only the top screen is on screen; the bar shows its navigation item.
class NavigationController : public ViewController {
public:
    NavigationController();
    explicit NavigationController(std::shared_ptr<ViewController> root);
    std::string className() const override { return "NavigationController"; }

    const std::vector<std::shared_ptr<ViewController>>& viewControllers() const;
    std::shared_ptr<ViewController> topViewController() const;
    // The screen the user sees: the one the top presents, or the top itself.
    std::shared_ptr<ViewController> visibleViewController() const;

    void pushViewController(const std::shared_ptr<ViewController>& screen, bool animated);
    // Answers the popped screen; nothing when the root is on top.
    std::shared_ptr<ViewController> popViewControllerAnimated(bool animated);
    std::vector<std::shared_ptr<ViewController>> popToRootViewControllerAnimated(bool animated);
    std::vector<std::shared_ptr<ViewController>> popToViewController(const std::shared_ptr<ViewController>& screen,
                                                                     bool animated);
    void setViewControllers(const std::vector<std::shared_ptr<ViewController>>& screens, bool animated);

    std::shared_ptr<NavigationBar> navigationBar();
    bool isNavigationBarHidden() const { return barHidden_; }
    void setNavigationBarHidden(bool hidden, bool animated = false);

    void setDelegate(std::weak_ptr<NavigationControllerDelegate> delegate) { delegate_ = std::move(delegate); }

    void loadView() override;
    // The area the top screen's view takes: below the bar when it is opaque and shown, else all of it.
    Rect contentFrame();
    // The top screen's view takes the content frame whenever the stack's own
    // view is laid out, so that it follows the stack's size.
    void viewWillLayoutSubviews() override;

protected:
    std::vector<std::shared_ptr<ViewController>> childrenForAppearance() const override;
    std::shared_ptr<ViewController> shownChild() const override { return topViewController(); }

private:
    // Moves from the current stack to `stack`, with `from` leaving and the new top coming.
    void transitionTo(std::vector<std::shared_ptr<ViewController>> stack, bool animated, bool popping);
    void adoptRoot() const;
    void showTopItem();
    // `before`: the stack as it was before the change.
    void updateTabBarVisibility(const std::vector<std::shared_ptr<ViewController>>& before);

    std::shared_ptr<ViewController> initialRoot_;
    std::shared_ptr<NavigationBar> bar_;
    bool barHidden_ = false;
    std::weak_ptr<NavigationControllerDelegate> delegate_;
};

} // namespace platform
