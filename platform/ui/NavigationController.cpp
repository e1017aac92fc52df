/*
 * Keeps a navigation stack as the controller's child view controllers. Every change to the stack
 * goes through transitionTo: it finds the added and removed screens, installs the new stack,
 * places the new top's view and updates the bar, then finishes the parent moves, appearance calls
 * and delegate calls inside Transition::run. A root given to the constructor waits in initialRoot_
 * until the stack is first read or the view loads. A single lazily made bar serves every screen,
 * and only the top screen's item can ask it to lay out again.
 */
#include "platform/ui/NavigationController.h"

#include <algorithm>

#include "platform/foundation/WeakCall.h"
#include "platform/ui/Device.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Transition.h"
#include "platform/ui/View.h"

namespace platform {

namespace {
constexpr double kStatusBarHeight = 20;

// Linear search by pointer identity.
bool contains(const std::vector<std::shared_ptr<ViewController>>& list, const std::shared_ptr<ViewController>& vc)
{
    return std::find(list.begin(), list.end(), vc) != list.end();
}
} // namespace

NavigationController::NavigationController() = default;

NavigationController::NavigationController(std::shared_ptr<ViewController> root) : initialRoot_(std::move(root)) {}

std::shared_ptr<NavigationBar> NavigationController::navigationBar()
{
    if (!bar_) {
        bar_ = std::make_shared<NavigationBar>(Rect{0, kStatusBarHeight, Device::screenSize().width,
                                                    NavigationBar::kHeight});
        bar_->onBack = weakCall(this, &NavigationController::popViewControllerAnimated, true);
    }
    return bar_;
}

void NavigationController::loadView()
{
    auto v = std::make_shared<View>(Device::screenBounds());
    v->setBackgroundColor(Color::white());
    setView(v);
    auto bar = navigationBar();
    // The bar sits below the 20-point status bar and spans the full width of the loaded view.
    bar->setFrame({0, kStatusBarHeight, v->bounds().width, NavigationBar::kHeight});
    bar->setHidden(barHidden_);
    v->addSubview(bar);
    // With a root still waiting, adoptRoot runs transitionTo, which inserts the root's view itself
    // now that the view is loaded. A stack built before loading only needs its top view placed
    // below the bar.
    if (initialRoot_) {
        adoptRoot();
    } else if (auto top = topViewController()) {
        top->view()->setFrame(contentFrame());
        v->insertSubviewBelow(top->view(), bar);
        showTopItem();
    }
}

void NavigationController::adoptRoot() const
{
    // The root given at creation joins the stack on first use, once this stack is
    // owned and can be its parent.
    if (!initialRoot_)
        return;
    // Lets the const readers viewControllers() and topViewController() adopt the root on their
    // first read.
    auto self = const_cast<NavigationController*>(this);
    // The member is cleared before the transition. The closing step reads topViewController(), and
    // would otherwise adopt the root a second time.
    auto root = std::move(self->initialRoot_);
    self->initialRoot_.reset();
    // Neither animated nor a pop: the root simply joins an empty stack.
    self->transitionTo({root}, false, false);
}

const std::vector<std::shared_ptr<ViewController>>& NavigationController::viewControllers() const
{
    adoptRoot();
    return childViewControllers();
}

std::shared_ptr<ViewController> NavigationController::topViewController() const
{
    const auto& stack = viewControllers();
    return stack.empty() ? nullptr : stack.back();
}

std::shared_ptr<ViewController> NavigationController::visibleViewController() const
{
    auto top = topViewController();
    if (!top)
        return nullptr;
    // A controller presented by the stack covers its top, so the presented one is the visible one.
    auto presented = presentedViewController();
    return presented ? presented : top;
}

Rect NavigationController::contentFrame()
{
    // Before the view loads, the screen bounds are used. The origin is zeroed so the frame is in
    // the view's own coordinates.
    Rect all = isViewLoaded() ? view()->bounds() : Device::screenBounds();
    all.x = all.y = 0;
    auto bar = navigationBar();
    // A hidden or translucent bar lets the content run under it from the top. An opaque bar pushes
    // the content down: on a 568-point screen the content starts at 64 and is 504 tall.
    if (barHidden_ || bar->isTranslucent())
        return all;
    double top = kStatusBarHeight + NavigationBar::kHeight;
    return {0, top, all.width, all.height - top};
}

void NavigationController::viewWillLayoutSubviews()
{
    ViewController::viewWillLayoutSubviews();
    // As on the phone, the shown screen fills the room the stack gives it, also
    // when the stack's size changed after the screen was placed: a tab bar that
    // hides as a screen is pushed over a tab's root gives the stack, and so the
    // pushed screen, the whole height.
    auto top = topViewController();
    // Only a top view that sits in this stack's own view is moved. One held by another view is
    // left where it is.
    if (top && top->isViewLoaded() && isViewLoaded() && top->view()->superview() == view())
        top->placeView(contentFrame());
}

std::vector<std::shared_ptr<ViewController>> NavigationController::childrenForAppearance() const
{
    auto top = topViewController();
    if (!top)
        return {};
    return {top};
}

void NavigationController::pushViewController(const std::shared_ptr<ViewController>& screen, bool animated)
{
    // Ignored for null, for a screen already on this stack, and for a screen that already has a
    // parent.
    if (!screen || contains(childViewControllers(), screen) || screen->parentViewController())
        return;
    // A copy, since transitionTo replaces the children that the returned reference points into.
    auto stack = viewControllers();
    stack.push_back(screen);
    transitionTo(std::move(stack), animated, false);
}

std::shared_ptr<ViewController> NavigationController::popViewControllerAnimated(bool animated)
{
    auto stack = viewControllers();
    // The root is never popped: a stack of one screen, or none, returns null and stays as it is.
    if (stack.size() < 2)
        return nullptr;
    auto popped = stack.back();
    stack.pop_back();
    transitionTo(std::move(stack), animated, true);
    return popped;
}

std::vector<std::shared_ptr<ViewController>> NavigationController::popToRootViewControllerAnimated(bool animated)
{
    auto stack = viewControllers();
    if (stack.size() < 2)
        return {};
    // The screens above the root are returned, bottom first.
    std::vector<std::shared_ptr<ViewController>> popped(stack.begin() + 1, stack.end());
    transitionTo({stack.front()}, animated, true);
    return popped;
}

std::vector<std::shared_ptr<ViewController>> NavigationController::popToViewController(
    const std::shared_ptr<ViewController>& screen, bool animated)
{
    auto stack = viewControllers();
    auto it = std::find(stack.begin(), stack.end(), screen);
    // Nothing pops when the screen is not on the stack or is already the top.
    if (it == stack.end() || it + 1 == stack.end())
        return {};
    std::vector<std::shared_ptr<ViewController>> popped(it + 1, stack.end());
    stack.erase(it + 1, stack.end());
    transitionTo(std::move(stack), animated, true);
    return popped;
}

void NavigationController::setViewControllers(const std::vector<std::shared_ptr<ViewController>>& screens,
                                              bool animated)
{
    // Null and repeated screens are dropped, each keeping its first place, so {A, B, A} becomes
    // {A, B}.
    std::vector<std::shared_ptr<ViewController>> stack;
    for (const auto& s : screens)
        if (s && !contains(stack, s))
            stack.push_back(s);
    // An empty list leaves the stack as it was.
    if (stack.empty())
        return;
    // Drops a root that is still waiting, so the given list replaces it instead of joining it.
    initialRoot_.reset();
    auto current = viewControllers();
    // Counts as a pop when the new top is already somewhere on the current stack. Its view then
    // goes below the view of the old top.
    bool popping = !current.empty() && contains(current, stack.back());
    transitionTo(std::move(stack), animated, popping);
}

void NavigationController::transitionTo(std::vector<std::shared_ptr<ViewController>> stack, bool animated,
                                        bool popping)
{
    // Needs this controller to be owned by a shared_ptr. The strong reference is carried into the
    // closing step.
    auto self = std::static_pointer_cast<NavigationController>(shared_from_this());
    Transition::finishAll();
    auto old = childViewControllers();
    auto oldTop = old.empty() ? nullptr : old.back();
    // Every caller passes a non-empty stack, and back() relies on that.
    auto newTop = stack.back();

    std::vector<std::shared_ptr<ViewController>> added, removed;
    for (auto& s : stack)
        if (!contains(old, s))
            added.push_back(s);
    for (auto& s : old)
        if (!contains(stack, s))
            removed.push_back(s);

    for (auto& s : added) {
        s->willMoveToParentViewController(self);
        // Only the new top of a non-pop gets the second flag, and only the removed old top gets
        // the third. The closing step clears both.
        setMoving(s, s == newTop && !popping, false);
    }
    for (auto& s : removed) {
        s->willMoveToParentViewController(nullptr);
        setMoving(s, false, s == oldTop);
    }
    // The new stack is installed before the views and the bar are updated, so showTopItem and the
    // closing step read the new children.
    setChildren(stack);

    bool changedTop = newTop != oldTop;
    bool onScreen = isOnScreen();
    if (changedTop) {
        if (auto d = delegate_.lock())
            d->willShowViewController(*this, newTop, animated);
        if (isViewLoaded()) {
            auto v = newTop->view();
            v->setFrame(contentFrame());
            // On a pop the revealed screen goes under the leaving one, which stays on top until
            // the closing step removes it. Otherwise the new top goes just under the bar, above
            // the old top.
            if (oldTop && oldTop->isViewLoaded() && oldTop->view()->superview() == view() && popping)
                view()->insertSubviewBelow(v, oldTop->view());
            else
                view()->insertSubviewBelow(v, navigationBar());
        }
        // Appearance calls are made only while the stack is on screen, and the closing step ends
        // them.
        if (onScreen) {
            if (oldTop)
                oldTop->beginAppearanceTransition(false, animated);
            newTop->beginAppearanceTransition(true, animated);
        }
    }
    showTopItem();
    // Gets the old stack so it can tell when the last screen that hides the tab bar has left.
    updateTabBarVisibility(old);

    // The closing step captures everything by value and reads the current top again through self.
    Transition::run(animated, [self, oldTop, newTop, added, removed, changedTop, onScreen, animated] {
        if (changedTop) {
            // The old top's view stays when, by the time this runs, it is the top again, or when
            // it no longer sits in this stack's view.
            if (oldTop && oldTop != self->topViewController() && oldTop->isViewLoaded()
                && oldTop->view()->superview() == self->view())
                oldTop->view()->removeFromSuperview();
            if (onScreen) {
                if (oldTop)
                    oldTop->endAppearanceTransition();
                newTop->endAppearanceTransition();
            }
        }
        for (auto& s : removed) {
            // Removed screens are released and told they have no parent before the added screens
            // hear of their new parent.
            setMoving(s, false, false);
            releaseFromParent(s);
            s->didMoveToParentViewController(nullptr);
        }
        for (auto& s : added) {
            setMoving(s, false, false);
            s->didMoveToParentViewController(self);
        }
        if (changedTop)
            if (auto d = self->delegate_.lock())
                d->didShowViewController(*self, newTop, animated);
    });
}

void NavigationController::showTopItem()
{
    auto stack = childViewControllers();
    auto bar = navigationBar();
    if (stack.empty()) {
        bar->showItem(nullptr, nullptr);
        return;
    }
    auto top = stack.back();
    // Only the top item redraws the bar; the others stop telling it.
    for (auto& s : stack)
        s->navigationItem().onChange = nullptr;
    top->navigationItem().onChange = weakCall(bar, &NavigationBar::setNeedsLayout);
    if (stack.size() < 2) {
        bar->showItem(&top->navigationItem(), nullptr);
        return;
    }
    auto& below = stack[stack.size() - 2]->navigationItem();
    // The back title is the title of the lower screen's back item, else its own title, else the
    // default. A lower screen titled "Settings" with no back item gives "Settings".
    std::string backTitle = below.backBarButtonItem() ? below.backBarButtonItem()->title : below.title();
    if (backTitle.empty())
        backTitle = NavigationBar::kDefaultBackTitle;
    bar->showItem(&top->navigationItem(), &backTitle);
}

void NavigationController::updateTabBarVisibility(const std::vector<std::shared_ptr<ViewController>>& before)
{
    auto tabs = tabBarController();
    // Only a stack that is the tab controller's selected child touches the tab bar.
    if (!tabs || tabs->selectedViewController().get() != this)
        return;
    // As on the phone, the stack itself moves the tab bar only for screens
    // that ask to hide it: hidden while one of them is on the stack, shown
    // again when the last one leaves. Otherwise the bar is the screens' own
    // (a tab's root hides it as a screen is pushed over it), and the stack
    // must not undo what they did while it changed.
    auto hides = [](const std::vector<std::shared_ptr<ViewController>>& stack) {
        return std::any_of(stack.begin(), stack.end(), [](const auto& s) { return s->hidesBottomBarWhenPushed(); });
    };
    // Pushing a screen that hides the bar onto {root} hides it, and popping that screen shows it
    // again. Pushing a plain screen leaves the bar as it was.
    if (hides(childViewControllers()))
        tabs->tabBar()->setHidden(true);
    else if (hides(before))
        tabs->tabBar()->setHidden(false);
}

void NavigationController::setNavigationBarHidden(bool hidden, bool)
{
    // Stored, so that contentFrame() and a view loaded later both follow it.
    barHidden_ = hidden;
    navigationBar()->setHidden(hidden);
    // Only a loaded top view inside a loaded stack view is resized. Otherwise loadView or the next
    // transition places it with contentFrame().
    if (auto top = topViewController(); top && top->isViewLoaded() && isViewLoaded()) {
        top->view()->setFrame(contentFrame());
        // The bars over the screen changed, and with them its list's inset.
        top->view()->setNeedsLayout();
    }
}

} // namespace platform
