/*
 * Manages screens: loads each screen's root view on first use, keeps a tree of parent and child
 * screens through weak parent links, and runs modal presentation from the top of that tree.
 * Presentation state lives on the root returned by presentationRoot, so any child can present or
 * dismiss through it. Appearance callbacks follow a four-state machine that a begin call moves
 * into a transitional state and a matching end call completes, both passed down to child screens.
 * During layout a screen directly under a navigation or tab container, or with no parent, sets a
 * scroll view's top inset from the status and navigation bars.
 */
#include "platform/ui/ViewController.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Application.h"
#include "platform/ui/Device.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Transition.h"
#include "platform/ui/View.h"
#include "platform/ui/WebView.h"
#include "platform/ui/Window.h"

namespace platform {

namespace {
// Status bar height added to a list's top inset when the status bar shows.
constexpr double kBarsStatusBarHeight = 20;
// The bottom of the status bar and the navigation bar together.
constexpr double kBarsBottom = kBarsStatusBarHeight + NavigationBar::kHeight;
} // namespace

ViewController::ViewController() = default;

ViewController::~ViewController()
{
    // Children that outlive this screen no longer point at it as their parent.
    for (auto& child : children_)
        child->parent_.reset();
}

std::shared_ptr<View> ViewController::view()
{
    if (!view_) {
        // A subclass's loadView may leave no view; a plain view sized to the screen, without
        // loadView's white background, is used then.
        loadView();
        if (!view_)
            setView(std::make_shared<View>(Device::screenBounds()));
        // Runs once, only on the first access that loads the view.
        viewDidLoad();
    }
    return view_;
}

void ViewController::setView(std::shared_ptr<View> view)
{
    // The old view no longer reports this screen as its owner or sends it viewWillLayoutSubviews.
    if (view_)
        view_->setOwningViewController({});
    view_ = std::move(view);
    if (view_)
        view_->setOwningViewController(weak_from_this());
}

void ViewController::loadView()
{
    auto v = std::make_shared<View>(Device::screenBounds());
    v->setBackgroundColor(Color::white());
    setView(v);
}

void ViewController::setTitle(const std::string& title)
{
    title_ = title;
    // The same text goes to the navigation item and the tab bar item.
    navigationItem_.setTitle(title);
    tabBarItem_.title = title;
}

void ViewController::addChildViewController(const std::shared_ptr<ViewController>& child)
{
    if (!child || child.get() == this)
        return;
    // Adding a screen that is already a child of this one does nothing.
    if (child->parent_.lock().get() == this)
        return;
    // Leaves any previous parent first, which runs its didMoveToParentViewController(nullptr).
    child->removeFromParentViewController();
    child->willMoveToParentViewController(shared_from_this());
    children_.push_back(child);
    child->parent_ = weak_from_this();
}

void ViewController::removeFromParentViewController()
{
    auto parent = parent_.lock();
    if (!parent)
        return;
    // The parent may hold the last reference to this screen.
    auto self = shared_from_this();
    auto& list = parent->children_;
    list.erase(std::remove(list.begin(), list.end(), self), list.end());
    parent_.reset();
    didMoveToParentViewController(nullptr);
}

void ViewController::setChildren(const std::vector<std::shared_ptr<ViewController>>& children)
{
    // Replaces the list wholesale and runs no move hooks.
    children_ = children;
    for (auto& child : children_)
        child->parent_ = weak_from_this();
}

void ViewController::releaseFromParent(const std::shared_ptr<ViewController>& child)
{
    if (auto parent = child->parent_.lock()) {
        auto& list = parent->children_;
        // A child still listed in the parent's children keeps its parent link.
        if (std::find(list.begin(), list.end(), child) != list.end())
            return; // It came back to the stack meanwhile.
    }
    child->parent_.reset();
}

void ViewController::setMoving(const std::shared_ptr<ViewController>& child, bool toParent, bool fromParent)
{
    child->movingToParent_ = toParent;
    child->movingFromParent_ = fromParent;
}

std::shared_ptr<NavigationController> ViewController::navigationController() const
{
    // Starts at the parent, so a container never finds itself; the nearest enclosing navigation
    // controller wins.
    for (auto p = parent_.lock(); p; p = p->parent_.lock())
        if (auto nav = std::dynamic_pointer_cast<NavigationController>(p))
            return nav;
    return nullptr;
}

std::shared_ptr<TabBarController> ViewController::tabBarController() const
{
    for (auto p = parent_.lock(); p; p = p->parent_.lock())
        if (auto tabs = std::dynamic_pointer_cast<TabBarController>(p))
            return tabs;
    return nullptr;
}

std::shared_ptr<ViewController> ViewController::presentationRoot()
{
    auto root = shared_from_this();
    // The top of the parent chain; presented and presenting links are stored only there.
    while (auto p = root->parent_.lock())
        root = p;
    return root;
}

std::shared_ptr<Window> ViewController::hostWindow()
{
    if (view_)
        if (auto w = view_->window())
            return w;
    // Falls back to the key window while the view is not in any window.
    return Application::shared().keyWindow();
}

std::shared_ptr<ViewController> ViewController::presentedViewController() const
{
    return const_cast<ViewController*>(this)->presentationRoot()->presented_;
}

std::shared_ptr<ViewController> ViewController::presentingViewController() const
{
    return const_cast<ViewController*>(this)->presentationRoot()->presenting_.lock();
}

void ViewController::presentViewController(const std::shared_ptr<ViewController>& screen, bool animated,
                                           std::function<void()> completion)
{
    auto root = presentationRoot();
    // Refuses when the root already presents a screen, or the screen is already presented or is a
    // child of another screen.
    if (!screen || root->presented_ || screen->presenting_.lock() || screen->parent_.lock())
        return;
    auto window = root->hostWindow();
    root->presented_ = screen;
    screen->presenting_ = root;
    screen->beingPresented_ = true;
    // Loading the view here can run the screen's viewDidLoad after its presenting link is set.
    auto v = screen->view();
    v->setFrame(window ? window->bounds() : Device::screenBounds());
    if (window)
        window->addSubview(v);
    // Appearance callbacks run only when the presenting screen is itself on screen.
    bool onScreen = root->isOnScreen();
    if (onScreen) {
        screen->beginAppearanceTransition(true, animated);
        root->beginAppearanceTransition(false, animated);
    }
    Transition::run(animated, [root, screen, onScreen, completion = std::move(completion)] {
        screen->beingPresented_ = false;
        if (onScreen) {
            screen->endAppearanceTransition();
            root->endAppearanceTransition();
        }
        // The covered screen leaves the window until the presentation ends.
        if (root->view_ && root->presented_ == screen)
            root->view_->removeFromSuperview();
        if (completion)
            completion();
    });
}

void ViewController::dismissViewControllerAnimated(bool animated, std::function<void()> completion)
{
    auto root = presentationRoot();
    // Called on a presenter it dismisses what that screen presents; called on a presented screen
    // it dismisses that screen through its presenter. If A presents B and B presents C, calling it
    // on C dismisses C alone, and calling it on A dismisses B and C.
    std::shared_ptr<ViewController> presenter = root->presented_ ? root : root->presenting_.lock();
    if (!presenter || !presenter->presented_) {
        // Nothing presented: the completion still runs, at once.
        if (completion)
            completion();
        return;
    }
    auto screen = presenter->presented_;
    // Screens presented above the dismissed one go with it; the top one is the one on screen.
    std::vector<std::shared_ptr<ViewController>> chain{screen};
    while (chain.back()->presented_)
        chain.push_back(chain.back()->presented_);
    auto top = chain.back();
    // The window is found from the top screen, the one on screen.
    auto window = top->view_ ? top->view_->window() : nullptr;
    screen->beingDismissed_ = true;
    if (window && presenter->view_ && screen->view_) {
        presenter->view_->setFrame(window->bounds());
        if (screen->view_->superview() == window)
            window->insertSubviewBelow(presenter->view_, screen->view_);
        else
            window->insertSubview(presenter->view_, 0);
    }
    bool onScreen = top->isOnScreen();
    if (onScreen) {
        // Only the top screen and the presenter get appearance callbacks; screens between them get
        // none.
        top->beginAppearanceTransition(false, animated);
        presenter->beginAppearanceTransition(true, animated);
    }
    Transition::run(animated, [presenter, screen, chain, top, onScreen, completion = std::move(completion)] {
        if (onScreen) {
            top->endAppearanceTransition();
            presenter->endAppearanceTransition();
        }
        // Every screen in the chain leaves the window and loses its links.
        for (auto& s : chain) {
            if (s->view_)
                s->view_->removeFromSuperview();
            s->presenting_.reset();
            s->presented_.reset();
        }
        screen->beingDismissed_ = false;
        // Left alone if the presenter has presented another screen meanwhile.
        if (presenter->presented_ == screen)
            presenter->presented_.reset();
        if (completion)
            completion();
    });
}

std::vector<std::shared_ptr<ViewController>> ViewController::childrenForAppearance() const
{
    std::vector<std::shared_ptr<ViewController>> shown;
    if (!view_)
        return shown;
    for (const auto& child : children_)
        if (child->view_ && child->view_->isDescendantOf(*view_))
            shown.push_back(child);
    return shown;
}

void ViewController::beginAppearanceTransition(bool appearing, bool animated)
{
    // Holds this screen alive while its hooks run.
    auto self = shared_from_this();
    if (appearing) {
        // A repeated begin in the same direction is ignored, so hooks run once per change.
        if (appearance_ == Appearance::Appeared || appearance_ == Appearance::Appearing)
            return;
        // Loads the view, so viewWillAppear never runs before viewDidLoad.
        view();
        appearance_ = Appearance::Appearing;
        appearanceAnimated_ = animated;
        viewWillAppear(animated);
    } else {
        if (appearance_ == Appearance::Disappeared || appearance_ == Appearance::Disappearing)
            return;
        appearance_ = Appearance::Disappearing;
        appearanceAnimated_ = animated;
        viewWillDisappear(animated);
    }
    for (auto& child : childrenForAppearance())
        child->beginAppearanceTransition(appearing, animated);
}

void ViewController::endAppearanceTransition()
{
    auto self = shared_from_this();
    if (appearance_ == Appearance::Appearing) {
        appearance_ = Appearance::Appeared;
        viewDidAppear(appearanceAnimated_);
    } else if (appearance_ == Appearance::Disappearing) {
        appearance_ = Appearance::Disappeared;
        viewDidDisappear(appearanceAnimated_);
    } else {
        // Not in a transitional state: no hooks run and the children are left as they are.
        return;
    }
    // All children are tried; those that did not begin a transition return at once.
    for (auto& child : children_)
        child->endAppearanceTransition();
}

std::shared_ptr<ViewController> ViewController::visibleLeafViewController()
{
    // A presented screen counts only when this screen is the presentation root; from a child the
    // walk goes through shownChild instead.
    if (auto p = presentationRoot()->presented_; p && presentationRoot().get() == this)
        return p->visibleLeafViewController();
    if (auto child = shownChild())
        return child->visibleLeafViewController();
    return shared_from_this();
}

// Reached from View::layoutIfNeeded before the owned view lays out its subviews.
void ViewController::viewWillLayoutSubviews() { adjustScrollViewInsetsForBars(); }

void ViewController::placeView(const Rect& frame)
{
    auto v = view();
    const Size before = v->bounds().size();
    v->setFrame(frame);
    const Size now = v->bounds().size();
    // Nothing changes unless the view grew taller, and a view that is itself a list or web view
    // resizes only itself.
    if (now.height <= before.height || dynamic_cast<ScrollView*>(v.get()) || dynamic_cast<WebView*>(v.get()))
        return;
    // A list that filled the view, across it and down to its foot, grows with
    // it, its top kept: the screen sized it from the room it had then.
    constexpr double kSlack = 0.5;
    for (const auto& sub : v->subviews()) {
        if (!dynamic_cast<ScrollView*>(sub.get()) && !dynamic_cast<WebView*>(sub.get()))
            continue;
        const Rect f = sub->frame();
        // Only a list flush with the left, as wide as the view and reaching its old foot; for a
        // view growing from 320 by 480 to 320 by 568, a list at (0, 64, 320, 416) becomes (0, 64,
        // 320, 504).
        if (std::abs(f.x) > kSlack || std::abs(f.width - before.width) > kSlack
            || std::abs(f.maxY() - before.height) > kSlack)
            continue;
        sub->setFrame({f.x, f.y, now.width, f.height + now.height - before.height});
    }
}

void ViewController::adjustScrollViewInsetsForBars()
{
    // Containers leave the insets to the screens they hold.
    if (!view_ || dynamic_cast<NavigationController*>(this) || dynamic_cast<TabBarController*>(this))
        return;
    auto parent = parent_.lock();
    auto nav = std::dynamic_pointer_cast<NavigationController>(parent);
    // A screen inside any other kind of parent is left alone; one with no parent goes on.
    if (parent && !nav && !std::dynamic_pointer_cast<TabBarController>(parent))
        return;
    std::shared_ptr<ScrollView> scroll = std::dynamic_pointer_cast<ScrollView>(view_);
    if (!scroll && !view_->subviews().empty()) {
        const auto& first = view_->subviews().front();
        // A subview is used only when it is the first, backmost subview and starts above the
        // bottom of the bars.
        if (first->frame().y < kBarsBottom) {
            auto web = std::dynamic_pointer_cast<WebView>(first);
            scroll = web ? web->scrollView() : std::dynamic_pointer_cast<ScrollView>(first);
        }
    }
    if (!scroll)
        return;
    double inset = Application::shared().isStatusBarHidden() ? 0 : kBarsStatusBarHeight;
    if (nav && !nav->isNavigationBarHidden())
        // An opaque bar puts the screen below itself, the status bar included.
        inset = nav->navigationBar()->isTranslucent() ? kBarsBottom : 0;
    if (barsInsetView_.lock() != scroll) {
        barsInsetView_ = scroll;
        // The inset already applied is tracked per scroll view and starts at 0 for a new one.
        barsInset_ = 0;
    }
    if (inset == barsInset_)
        return;
    EdgeInsets insets = scroll->contentInset();
    const bool atTop = scroll->contentOffset().y == -insets.top;
    // A list on its way to its top (a refresh header opening from code) goes on to the new top.
    const auto heading = scroll->animationTarget();
    const bool headingToTop = heading && heading->y == -insets.top;
    // Only the change is added, so the list's own inset stays; with its own top of 10 and the
    // status bar shown, the top becomes 30, and hiding the status bar later brings it back to 10.
    insets.top += inset - barsInset_;
    barsInset_ = inset;
    scroll->setContentInset(insets);
    if (headingToTop)
        scroll->setContentOffset({heading->x, -insets.top}, true);
    else if (atTop)
        scroll->setContentOffset({scroll->contentOffset().x, -insets.top});
}

} // namespace platform
