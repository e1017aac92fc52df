/*
 * Checks the order of appearance and destruction callbacks as screens are pushed, popped,
 * presented, dismissed and switched between tabs. Each Screen appends "name:event" to a log shared
 * through a shared_ptr, so its destructor can write there too. take() returns the log and empties
 * it, so each expectation covers only the calls since the previous one. Animated transitions
 * finish only when Clock advances by Transition::kDuration. This lets a test see the will- and
 * did- halves separately.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Clock.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Transition.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

using namespace platform;

namespace {

// A screen that writes its lifecycle into a shared log as "name:event".
class Screen : public ViewController {
public:
    Screen(std::string name, std::shared_ptr<std::vector<std::string>> log) : name_(std::move(name)), log_(log) {}
    ~Screen() override { log_->push_back(name_ + ":destroyed"); }
    std::string className() const override { return "Screen"; }
    void viewDidLoad() override { log_->push_back(name_ + ":load"); }
    void viewWillAppear(bool) override { log_->push_back(name_ + ":willAppear"); }
    void viewDidAppear(bool) override { log_->push_back(name_ + ":didAppear"); }
    void viewWillDisappear(bool) override { log_->push_back(name_ + ":willDisappear"); }
    void viewDidDisappear(bool) override { log_->push_back(name_ + ":didDisappear"); }

private:
    std::string name_;
    std::shared_ptr<std::vector<std::string>> log_;
};

class LifecycleTest : public ::testing::Test {
protected:
    // The returned screen is handed straight to a controller, so its lifetime follows that
    // controller's hold on it. The weak_ptr checks below observe this.
    std::shared_ptr<Screen> screen(const std::string& name) { return std::make_shared<Screen>(name, log); }
    std::vector<std::string> take()
    {
        // Copies the log before clearing it, because the caller gets the entries by value.
        auto out = *log;
        log->clear();
        return out;
    }

    std::shared_ptr<std::vector<std::string>> log = std::make_shared<std::vector<std::string>>();
    std::shared_ptr<Window> window = std::make_shared<Window>();
};

using Log = std::vector<std::string>;

} // namespace

TEST_F(LifecycleTest, PushAndPopInOrderAndPoppedScreenIsDestroyedAfterItsTransition)
{
    auto nav = std::make_shared<NavigationController>(screen("root"));
    window->setRootViewController(nav);
    window->makeKeyAndVisible();
    EXPECT_EQ(take(), (Log{"root:load", "root:willAppear", "root:didAppear"}));

    // An animated push logs the load and both will- events at once. The did- events wait until the
    // clock passes the transition.
    nav->pushViewController(screen("detail"), true);
    EXPECT_EQ(take(), (Log{"detail:load", "root:willDisappear", "detail:willAppear"}));
    EXPECT_EQ(nav->viewControllers().size(), 2u);
    Clock::advance(Transition::kDuration);
    EXPECT_EQ(take(), (Log{"root:didDisappear", "detail:didAppear"}));

    // A weak_ptr keeps the test from holding the popped screen alive. The screen's expiry shows it
    // is released only after the transition, and after root has appeared again.
    std::weak_ptr<ViewController> detail = nav->topViewController();
    nav->popViewControllerAnimated(true);
    EXPECT_EQ(take(), (Log{"detail:willDisappear", "root:willAppear"}));
    EXPECT_FALSE(detail.expired()); // still leaving the screen
    Clock::advance(Transition::kDuration);
    EXPECT_EQ(take(), (Log{"detail:didDisappear", "root:didAppear", "detail:destroyed"}));
    EXPECT_TRUE(detail.expired());
}

TEST_F(LifecycleTest, PresentCoversTheStackAndDismissDestroysThePresentedScreen)
{
    auto nav = std::make_shared<NavigationController>(screen("root"));
    window->setRootViewController(nav);
    window->makeKeyAndVisible();
    take();

    bool presented = false;
    // Unlike a push, the modal's willAppear comes before root's willDisappear. The completion
    // block runs only when the transition ends.
    nav->topViewController()->presentViewController(screen("modal"), true, [&] { presented = true; });
    EXPECT_EQ(take(), (Log{"modal:load", "modal:willAppear", "root:willDisappear"}));
    Clock::advance(Transition::kDuration);
    EXPECT_TRUE(presented);
    EXPECT_EQ(take(), (Log{"modal:didAppear", "root:didDisappear"}));
    EXPECT_EQ(nav->view()->superview(), nullptr); // covered: out of the window
    ASSERT_TRUE(nav->presentedViewController());
    EXPECT_EQ(window->rootViewController()->visibleLeafViewController(), nav->presentedViewController());

    // The test drops its own strong reference before dismissing, so that "destroyed" lands in this
    // same log. A non-animated dismissal delivers all four appearance events at once.
    auto modal = nav->presentedViewController();
    std::weak_ptr<ViewController> weakModal = modal;
    modal.reset();
    nav->topViewController()->presentedViewController()->dismissViewControllerAnimated(false);
    EXPECT_EQ(take(), (Log{"modal:willDisappear", "root:willAppear", "modal:didDisappear", "root:didAppear",
                           "modal:destroyed"}));
    EXPECT_TRUE(weakModal.expired());
    // After dismissal, the stack's view is back in the window it left while covered.
    EXPECT_EQ(nav->view()->superview(), window);
}

TEST_F(LifecycleTest, TabSwitchMovesAppearanceBetweenTheTopsOfTheStacks)
{
    auto tabs = std::make_shared<TabBarController>();
    auto news = std::make_shared<NavigationController>(screen("news"));
    auto mine = std::make_shared<NavigationController>(screen("mine"));
    tabs->setViewControllers({news, mine});
    window->setRootViewController(tabs);
    window->makeKeyAndVisible();
    EXPECT_EQ(take(), (Log{"news:load", "news:willAppear", "news:didAppear"}));

    // The second tab's screen is loaded only when it is first selected. Its load and willAppear
    // fall between the two halves of the outgoing screen's events.
    tabs->setSelectedIndex(1);
    EXPECT_EQ(take(), (Log{"news:willDisappear", "mine:load", "mine:willAppear", "news:didDisappear",
                           "mine:didAppear"}));
    // Reselecting the current tab, or choosing an index past the two tabs, logs nothing.
    tabs->setSelectedIndex(1);
    tabs->setSelectedIndex(7);
    EXPECT_TRUE(take().empty());

    // A screen pushed with hidesBottomBarWhenPushed hides the tab bar until it is popped.
    auto detail = screen("detail");
    detail->setHidesBottomBarWhenPushed(true);
    // Non-animated push and pop let the tab bar's state be checked without advancing the clock.
    mine->pushViewController(detail, false);
    EXPECT_TRUE(tabs->tabBar()->isHidden());
    mine->popViewControllerAnimated(false);
    EXPECT_FALSE(tabs->tabBar()->isHidden());
}
