#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/Rect.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/TabBarItem.h"

namespace platform {

class NavigationController;
class ScrollView;
class TabBarController;
class View;
class Window;

// A screen: it owns its view, loaded on first use, and hears of its lifecycle:
// viewDidLoad once, then viewWillAppear / viewDidAppear and viewWillDisappear /
// viewDidDisappear as it comes and goes on screen (in that order, never twice in a row).
//
// Ownership: screens are made with std::make_shared. A parent screen (a
// navigation or tab stack, or a screen with child screens) owns its children; a
// presenting screen owns the screen it presents; a window owns its root. A
// screen that none of them holds any more is destroyed, and its destructor is
// the place to cancel requests and drop observers.
class ViewController : public std::enable_shared_from_this<ViewController> {
public:
    enum class Appearance { Disappeared, Appearing, Appeared, Disappearing };

    ViewController();
    virtual ~ViewController();
    ViewController(const ViewController&) = delete;
    ViewController& operator=(const ViewController&) = delete;

    // The class name shown in dumps and navigation lists; every screen returns its own.
    virtual std::string className() const { return "ViewController"; }

    // The view: loadView() then viewDidLoad() on first use, once.
    std::shared_ptr<View> view();
    bool isViewLoaded() const { return static_cast<bool>(view_); }
    void setView(std::shared_ptr<View> view);
    // Makes the view; by default a white view the size of the screen.
    virtual void loadView();
    virtual void viewDidLoad() {}
    virtual void viewWillAppear(bool animated) { (void)animated; }
    virtual void viewDidAppear(bool animated) { (void)animated; }
    virtual void viewWillDisappear(bool animated) { (void)animated; }
    virtual void viewDidDisappear(bool animated) { (void)animated; }
    virtual void didReceiveMemoryWarning() {}
    virtual void willMoveToParentViewController(const std::shared_ptr<ViewController>& parent) { (void)parent; }
    virtual void didMoveToParentViewController(const std::shared_ptr<ViewController>& parent) { (void)parent; }

    Appearance appearance() const { return appearance_; }
    // True from viewWillAppear until viewDidDisappear.
    bool isOnScreen() const { return appearance_ == Appearance::Appearing || appearance_ == Appearance::Appeared; }
    // True while the screen is being pushed or popped, presented or dismissed.
    bool isMovingToParentViewController() const { return movingToParent_; }
    bool isMovingFromParentViewController() const { return movingFromParent_; }
    bool isBeingPresented() const { return beingPresented_; }
    bool isBeingDismissed() const { return beingDismissed_; }

    // The title also titles the navigation item and the tab item.
    const std::string& title() const { return title_; }
    void setTitle(const std::string& title);
    NavigationItem& navigationItem() { return navigationItem_; }
    TabBarItem& tabBarItem() { return tabBarItem_; }
    bool hidesBottomBarWhenPushed() const { return hidesBottomBarWhenPushed_; }
    void setHidesBottomBarWhenPushed(bool hides) { hidesBottomBarWhenPushed_ = hides; }

    // Child screens. Adding calls the child's willMoveToParentViewController; the
    // parent places the child's view and then calls didMoveToParentViewController.
    std::shared_ptr<ViewController> parentViewController() const { return parent_.lock(); }
    const std::vector<std::shared_ptr<ViewController>>& childViewControllers() const { return children_; }
    void addChildViewController(const std::shared_ptr<ViewController>& child);
    void removeFromParentViewController();
    // The nearest navigation or tab stack this screen is in.
    std::shared_ptr<NavigationController> navigationController() const;
    std::shared_ptr<TabBarController> tabBarController() const;

    // Modal presentation over the whole window. The screen at the root of this
    // screen's parents presents; presenting while it already presents does nothing.
    void presentViewController(const std::shared_ptr<ViewController>& screen, bool animated,
                               std::function<void()> completion = {});
    // Dismisses the screen this one presents, or, when it presents none, the
    // presentation this screen (or its parent) is part of.
    void dismissViewControllerAnimated(bool animated, std::function<void()> completion = {});
    std::shared_ptr<ViewController> presentedViewController() const;
    std::shared_ptr<ViewController> presentingViewController() const;

    // Appearance, as containers drive it: begin tells the screen it will appear or
    // disappear, end that it did. Both pass on to the children that are shown.
    void beginAppearanceTransition(bool appearing, bool animated);
    void endAppearanceTransition();

    // Runs each time the screen's view is laid out, before its subviews are:
    // the bars' inset; a stack sizes the screen it shows here.
    virtual void viewWillLayoutSubviews();
    // For stacks: gives the view `frame`. Where that makes it taller (a tab bar
    // hidden under the screen after it was placed), a list or web page that
    // filled the view, across it and down to its foot, grows with it.
    void placeView(const Rect& frame);

    // As on the phone, the scroll view that is this screen's view, or the first
    // subview of it (a web view by its own scroll view), starts its content below
    // the bars over it: its top inset grows by 20 points for the status bar, 64
    // when a translucent navigation bar shows too, and a list resting at its top
    // moves to the new top. Only a scroll view whose top is above the bars'
    // bottom (y 64) is inset; one placed lower keeps its frame and inset. Screens
    // that a stack, a tab frame or a window shows are inset; a child a plain
    // screen holds is not. Runs when the screen's view is laid out.
    void adjustScrollViewInsetsForBars();

    // The screen shown on top of this one: followed through presentations and the
    // shown child of each container.
    std::shared_ptr<ViewController> visibleLeafViewController();

    // This screen as another of its bases (such as a delegate interface), for setDelegate().
    template <class T>
    std::shared_ptr<T> sharedAs()
    {
        return std::dynamic_pointer_cast<T>(shared_from_this());
    }

protected:
    // The children whose appearance follows this screen's: by default every child whose view is in this view.
    virtual std::vector<std::shared_ptr<ViewController>> childrenForAppearance() const;
    // The child a dump or driver should follow for "the visible screen"; none for a plain screen.
    virtual std::shared_ptr<ViewController> shownChild() const { return nullptr; }

    // For containers: replace the child list with `children` (each made this
    // screen's child, without callbacks). Screens dropped from it keep their parent
    // link until the container lets them go with releaseFromParent(), so they still
    // reach their stack while they leave the screen.
    void setChildren(const std::vector<std::shared_ptr<ViewController>>& children);
    static void releaseFromParent(const std::shared_ptr<ViewController>& child);
    static void setMoving(const std::shared_ptr<ViewController>& child, bool toParent, bool fromParent);

private:
    std::shared_ptr<ViewController> presentationRoot();
    std::shared_ptr<Window> hostWindow();

    std::shared_ptr<View> view_;
    std::string title_;
    NavigationItem navigationItem_;
    TabBarItem tabBarItem_;
    bool hidesBottomBarWhenPushed_ = false;
    Appearance appearance_ = Appearance::Disappeared;
    bool appearanceAnimated_ = false;
    bool movingToParent_ = false;
    bool movingFromParent_ = false;
    bool beingPresented_ = false;
    bool beingDismissed_ = false;
    std::weak_ptr<ViewController> parent_;
    std::vector<std::shared_ptr<ViewController>> children_;
    std::shared_ptr<ViewController> presented_;
    std::weak_ptr<ViewController> presenting_;
    // The scroll view inset for the bars and by how much, so that a change of the
    // bars moves its inset by the difference and keeps what the screen set itself.
    std::weak_ptr<ScrollView> barsInsetView_;
    double barsInset_ = 0;
};

} // namespace platform
