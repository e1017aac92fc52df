// A screen pushed over a tab's root that hides the tab bar as it goes gets the
// whole height, and so does the list that is, or fills, its view.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/foundation/Clock.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Transition.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

using namespace platform;

namespace {

// A tab's root that shows the tab bar while it shows and hides it as a
// screen is pushed over it, as the app's roots do.
class ScreenSizeRoot : public ViewController {
public:
    std::string className() const override { return "ScreenSizeRoot"; }
    void viewWillAppear(bool) override { tabBar(false); }
    void viewWillDisappear(bool) override { tabBar(true); }

private:
    void tabBar(bool hidden)
    {
        if (auto tabs = tabBarController())
            tabs->tabBar()->setHidden(hidden);
    }
};

// A screen whose list is its view, or a subview placed by `placeList` from
// the view's bounds as the screen is about to show.
class ScreenSizeScreen : public ViewController {
public:
    std::string className() const override { return "ScreenSizeScreen"; }
    bool listIsView = false;
    std::function<Rect(Rect bounds)> placeList;
    std::shared_ptr<ScrollView> list;

    void loadView() override
    {
        list = std::make_shared<ScrollView>(Rect{0, 0, 375, 667});
        if (listIsView)
            setView(list);
        else
            ViewController::loadView();
    }
    void viewDidLoad() override
    {
        if (!listIsView)
            view()->addSubview(list);
    }
    void viewWillAppear(bool) override
    {
        if (placeList)
            list->setFrame(placeList(view()->bounds()));
    }
};

} // namespace

TEST(ScreenSizeTest, AScreenOverWhichTheTabBarHidesHasTheWholeHeightItsListsWithIt)
{
    struct Case {
        const char* what;
        bool listIsView;
        std::function<Rect(Rect)> placeList;
        Rect list;  // in the screen's view, or the view itself
    };
    const Case cases[] = {
        {"the view is the list", true, {}, {0, 0, 375, 667}},
        {"a list filling the view", false, [](Rect b) { return b; }, {0, 0, 375, 667}},
        {"a list under a header, down to the view's foot", false,
         [](Rect b) { return Rect{0, 44, b.width, b.height - 44}; }, {0, 44, 375, 623}},
        {"a list made for the screen keeps its size", false, {}, {0, 0, 375, 667}},
        {"a list ending above the foot keeps its height", false, [](Rect b) { return Rect{0, 0, b.width, 300}; },
         {0, 0, 375, 300}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto window = std::make_shared<Window>();
        auto tabs = std::make_shared<TabBarController>();
        auto stack = std::make_shared<NavigationController>(std::make_shared<ScreenSizeRoot>());
        tabs->tabBar()->setTranslucent(false);
        tabs->setViewControllers({stack});
        window->setRootViewController(tabs);
        window->makeKeyAndVisible();
        window->layoutIfNeeded();
        ASSERT_EQ(stack->view()->frame().height, 618);

        auto screen = std::make_shared<ScreenSizeScreen>();
        screen->listIsView = c.listIsView;
        screen->placeList = c.placeList;
        stack->pushViewController(screen, true);
        Clock::advance(Transition::kDuration);
        window->layoutIfNeeded();
        ASSERT_TRUE(tabs->tabBar()->isHidden());
        EXPECT_EQ(screen->view()->frame(), (Rect{0, 0, 375, 667}));
        EXPECT_EQ(screen->list->frame(), c.list);

        // Back on the root, the tab bar shows again over a stack of its height.
        stack->popViewControllerAnimated(false);
        window->layoutIfNeeded();
        EXPECT_FALSE(tabs->tabBar()->isHidden());
        EXPECT_EQ(stack->topViewController()->view()->frame(), (Rect{0, 0, 375, 618}));
    }
}
