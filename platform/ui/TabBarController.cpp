/*
 * Keeps one child screen on view at a time, placed below a tab bar inside the controller's own
 * view. tabBar() creates the bar on first use and wires its hide and tap callbacks back to the
 * controller through weak references. setViewControllers swaps the children, surrounding the swap
 * with parent-move and appearance calls, then clamps the selection and rebuilds the bar's items.
 * setSelectedIndex swaps the shown view and the buttons' selected state, and userSelectedIndex
 * wraps it with the delegate's ask and tell. contentFrame decides whether the shown screen runs
 * under the bar.
 */
#include "platform/ui/TabBarController.h"

#include "platform/ui/Device.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarButton.h"
#include "platform/ui/View.h"

namespace platform {

std::shared_ptr<TabBar> TabBarController::tabBar()
{
    if (!bar_) {
        Size screen = Device::screenSize();
        // The bar is first sized from the screen because the controller's view may not exist yet;
        // loadView sets its frame again from the view's bounds.
        bar_ = std::make_shared<TabBar>(Rect{0, screen.height - TabBar::kHeight, screen.width, TabBar::kHeight});
        // The callbacks are owned by bar_, so they hold the controller weakly to avoid a reference
        // cycle.
        std::weak_ptr<ViewController> weak = weak_from_this();
        // Hiding or showing the bar changes what contentFrame returns, so the shown screen's view
        // is resized; this is skipped while either view is unloaded.
        bar_->onHiddenChanged = [weak] {
            auto self = std::static_pointer_cast<TabBarController>(weak.lock());
            auto shown = self ? self->selectedViewController() : nullptr;
            if (shown && shown->isViewLoaded() && self->isViewLoaded())
                shown->view()->setFrame(self->contentFrame());
        };
        // Taps go through userSelectedIndex so that the delegate can refuse them.
        bar_->onSelect = [weak](int index) {
            if (auto tabs = std::static_pointer_cast<TabBarController>(weak.lock()))
                tabs->userSelectedIndex(index);
        };
    }
    return bar_;
}

void TabBarController::loadView()
{
    auto v = std::make_shared<View>(Device::screenBounds());
    v->setBackgroundColor(Color::white());
    setView(v);
    auto bar = tabBar();
    bar->setFrame({0, v->bounds().height - TabBar::kHeight, v->bounds().width, TabBar::kHeight});
    v->addSubview(bar);
    // This runs after the bar is added, because showSelected inserts the screen's view below the
    // bar.
    showSelected();
}

Rect TabBarController::contentFrame()
{
    Rect all = isViewLoaded() ? view()->bounds() : Device::screenBounds();
    // The origin is zeroed so the frame is in the controller's own view coordinates.
    all.x = all.y = 0;
    auto bar = tabBar();
    // A hidden or translucent bar lets content run under it; otherwise a view 480 tall gives 480 -
    // TabBar::kHeight.
    if (bar->isHidden() || bar->isTranslucent())
        return all;
    return {0, 0, all.width, all.height - TabBar::kHeight};
}

std::shared_ptr<ViewController> TabBarController::selectedViewController() const
{
    const auto& screens = childViewControllers();
    // With no children, the default selected_ of 0 is out of range and yields nullptr.
    if (selected_ < 0 || selected_ >= static_cast<int>(screens.size()))
        return nullptr;
    return screens[static_cast<std::size_t>(selected_)];
}

std::vector<std::shared_ptr<ViewController>> TabBarController::childrenForAppearance() const
{
    auto shown = selectedViewController();
    if (!shown)
        return {};
    return {shown};
}

void TabBarController::refreshTabBar()
{
    std::vector<TabBarItem> items;
    for (const auto& s : childViewControllers()) {
        TabBarItem item = s->tabBarItem();
        // A navigation stack without an item of its own shows its root screen's.
        auto nav = std::dynamic_pointer_cast<NavigationController>(s);
        // The root screen's item is used only when the stack's item has neither a title nor an
        // image.
        if (nav && item.title.empty() && !item.image && !nav->viewControllers().empty())
            item = nav->viewControllers().front()->tabBarItem();
        items.push_back(item);
    }
    tabBar()->setItems(items, selected_);
}

void TabBarController::setViewControllers(const std::vector<std::shared_ptr<ViewController>>& screens, bool)
{
    auto self = shared_from_this();
    auto old = childViewControllers();
    auto oldShown = selectedViewController();
    bool onScreen = isOnScreen();
    // Order: the old children are told they will leave, the shown one disappears, the new children
    // are told they will arrive, the children are swapped, then both sets are told that the move
    // happened.
    for (auto& s : old)
        s->willMoveToParentViewController(nullptr);
    if (oldShown && onScreen)
        oldShown->beginAppearanceTransition(false, false);
    if (oldShown && oldShown->isViewLoaded())
        oldShown->view()->removeFromSuperview();
    if (oldShown && onScreen)
        oldShown->endAppearanceTransition();
    for (auto& s : screens)
        s->willMoveToParentViewController(self);
    setChildren(screens);
    for (auto& s : old) {
        releaseFromParent(s);
        s->didMoveToParentViewController(nullptr);
    }
    for (auto& s : screens)
        s->didMoveToParentViewController(self);
    // The selection is clamped to the new list: selected_ 4 with 3 screens becomes 2, and an empty
    // list gives 0.
    selected_ = screens.empty() ? 0 : std::min(selected_, static_cast<int>(screens.size()) - 1);
    // If the view is not loaded yet, loadView shows the selection later.
    if (isViewLoaded())
        showSelected();
    refreshTabBar();
}

void TabBarController::showSelected()
{
    auto shown = selectedViewController();
    if (!shown)
        return;
    bool onScreen = isOnScreen();
    if (onScreen)
        shown->beginAppearanceTransition(true, false);
    auto v = shown->view();
    v->setFrame(contentFrame());
    view()->insertSubviewBelow(v, tabBar());
    if (onScreen)
        shown->endAppearanceTransition();
}

void TabBarController::setSelectedIndex(int index)
{
    const auto& screens = childViewControllers();
    // Reselecting the current tab returns here, before any appearance calls are made.
    if (index < 0 || index >= static_cast<int>(screens.size()) || index == selected_)
        return;
    auto self = shared_from_this();
    auto old = selectedViewController();
    bool onScreen = isOnScreen();
    if (old && onScreen)
        old->beginAppearanceTransition(false, false);
    // The old screen's disappearance begins before the new screen's appearance begins, and both
    // end after the views are swapped.
    selected_ = index;
    auto shown = selectedViewController();
    if (onScreen)
        shown->beginAppearanceTransition(true, false);
    if (isViewLoaded()) {
        auto v = shown->view();
        v->setFrame(contentFrame());
        view()->insertSubviewBelow(v, tabBar());
        // The new view is inserted before the old one is removed.
        if (old && old->isViewLoaded())
            old->view()->removeFromSuperview();
    }
    if (old && onScreen)
        old->endAppearanceTransition();
    if (onScreen)
        shown->endAppearanceTransition();
    // Only the buttons' selected flags change; the items are not re-read.
    const auto& buttons = tabBar()->buttons();
    for (std::size_t i = 0; i < buttons.size(); ++i)
        buttons[i]->setSelected(static_cast<int>(i) == selected_);
}

void TabBarController::setSelectedViewController(const std::shared_ptr<ViewController>& screen)
{
    const auto& screens = childViewControllers();
    // Each index holding the screen is selected in turn; a screen that is not a child leaves the
    // selection unchanged.
    for (std::size_t i = 0; i < screens.size(); ++i)
        if (screens[i] == screen)
            setSelectedIndex(static_cast<int>(i));
}

void TabBarController::userSelectedIndex(int index)
{
    const auto& screens = childViewControllers();
    if (index < 0 || index >= static_cast<int>(screens.size()))
        return;
    auto screen = screens[static_cast<std::size_t>(index)];
    // If the delegate is gone, the tap selects without asking.
    auto d = delegate_.lock();
    if (d && !d->shouldSelectViewController(*this, screen))
        return;
    setSelectedIndex(index);
    // The delegate is told even when the index was already selected and setSelectedIndex did
    // nothing.
    if (d)
        d->didSelectViewController(*this, screen);
}

} // namespace platform
