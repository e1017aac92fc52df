#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/foundation/Clock.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Transition.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/WebView.h"
#include "platform/ui/Window.h"

using namespace platform;

namespace {

// A screen that puts `first` into its view first (or makes it its view), then a
// strip of its own; or, with `child`, holds a child screen whose view does so.
class InsetScreen : public ViewController {
public:
    std::string className() const override { return "InsetScreen"; }
    std::function<std::shared_ptr<View>()> makeFirst;
    bool firstIsRoot = false;
    bool stripFirst = false;
    std::shared_ptr<InsetScreen> child;

    void loadView() override
    {
        if (firstIsRoot)
            setView(makeFirst());
        else
            ViewController::loadView();
    }
    void viewDidLoad() override
    {
        if (child) {
            addChildViewController(child);
            view()->addSubview(child->view());
            child->didMoveToParentViewController(shared_from_this());
            return;
        }
        auto strip = std::make_shared<View>(Rect{0, 0, 375, 20});
        if (stripFirst)
            view()->addSubview(strip);
        if (!firstIsRoot)
            view()->addSubview(makeFirst());
        if (!stripFirst)
            view()->addSubview(strip);
    }
};

std::shared_ptr<ScrollView> listOf(const std::shared_ptr<View>& view)
{
    if (auto web = std::dynamic_pointer_cast<WebView>(view))
        return web->scrollView();
    return std::dynamic_pointer_cast<ScrollView>(view);
}

// The app's stack on a window, its bar as given, showing `screen` pushed over a root.
struct Stack {
    std::shared_ptr<Window> window = std::make_shared<Window>();
    std::shared_ptr<NavigationController> nav;

    Stack(const std::shared_ptr<ViewController>& screen, bool barHidden, bool translucent = true)
    {
        nav = std::make_shared<NavigationController>(std::make_shared<ViewController>());
        nav->navigationBar()->setTranslucent(translucent);
        window->setRootViewController(nav);
        window->makeKeyAndVisible();
        nav->pushViewController(screen, false);
        nav->setNavigationBarHidden(barHidden);
        window->layoutIfNeeded();
    }
};

} // namespace

TEST(AutomaticInsetTest, TheListUnderTheBarsStartsBelowThemOnlyWhereThePhoneInsetsIt)
{
    struct Case {
        const char* name;
        Rect frame;
        bool web;
        bool root;
        bool stripFirst;
        bool barHidden;
        bool translucent;
        double inset;
    };
    const Case cases[] = {
        {"a list filling the screen under the bar", {0, 0, 375, 667}, false, false, false, false, true, 64},
        {"the screen's own view is the list", {0, 0, 375, 667}, false, true, false, false, true, 64},
        {"a web page, by its own scroll view", {0, 0, 375, 667}, true, false, false, false, true, 64},
        {"the bar hidden: the status bar only", {0, 0, 375, 667}, true, false, false, true, true, 20},
        {"a page at y 44 under a top bar of the screen's own", {0, 44, 375, 623}, true, false, false, true, true, 20},
        {"a list the screen placed below the bars", {0, 99, 375, 568}, false, false, false, false, true, 0},
        {"a list that is not the first view", {0, 0, 375, 667}, false, false, true, false, true, 0},
        {"an opaque bar puts the screen below it", {0, 0, 375, 603}, false, false, false, false, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::shared_ptr<View> first;
        auto screen = std::make_shared<InsetScreen>();
        screen->firstIsRoot = c.root;
        screen->stripFirst = c.stripFirst;
        screen->makeFirst = [&] {
            first = c.web ? std::shared_ptr<View>(std::make_shared<WebView>(c.frame))
                          : std::make_shared<ScrollView>(c.frame);
            listOf(first)->setContentSize({375, 2000});
            return first;
        };
        Stack stack(screen, c.barHidden, c.translucent);
        auto list = listOf(first);
        ASSERT_TRUE(list);
        EXPECT_EQ(list->contentInset().top, c.inset);
        EXPECT_EQ(list->contentOffset().y, -c.inset);
        EXPECT_EQ(list->contentInset().bottom, 0); // the tab bar is opaque: nothing below
        EXPECT_EQ(first->frame(), c.frame);
    }
}

TEST(AutomaticInsetTest, AChildScreensListIsNotInset)
{
    std::shared_ptr<ScrollView> list;
    auto page = std::make_shared<InsetScreen>();
    page->makeFirst = [&] { return list = std::make_shared<ScrollView>(Rect{0, 0, 375, 568}); };
    auto holder = std::make_shared<InsetScreen>();
    holder->child = page;
    Stack stack(holder, false);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->contentInset().top, 0);
}

TEST(AutomaticInsetTest, TheInsetFollowsTheBarAndKeepsTheScreensOwn)
{
    std::shared_ptr<ScrollView> list;
    auto screen = std::make_shared<InsetScreen>();
    screen->makeFirst = [&] {
        list = std::make_shared<ScrollView>(Rect{0, 0, 375, 667});
        list->setContentSize({375, 2000});
        // The screen's own inset, held open at its top as a refreshing header does.
        list->setContentInset({10, 0, 0, 0});
        list->setContentOffset({0, -10});
        return list;
    };
    Stack stack(screen, false);
    EXPECT_EQ(list->contentInset().top, 74);
    EXPECT_EQ(list->contentOffset().y, -74);

    // The screen hides the bar as it appears (a page with a top bar of its own):
    // the list resting at its top moves up with it.
    stack.nav->setNavigationBarHidden(true);
    stack.window->layoutIfNeeded();
    EXPECT_EQ(list->contentInset().top, 30);
    EXPECT_EQ(list->contentOffset().y, -30);

    // Read on down, the place read stays when the bar comes back.
    list->setContentOffset({0, 500});
    stack.nav->setNavigationBarHidden(false);
    stack.window->layoutIfNeeded();
    EXPECT_EQ(list->contentInset().top, 74);
    EXPECT_EQ(list->contentOffset().y, 500);
    // Laid out again with nothing changed, the inset is not added twice.
    screen->view()->setNeedsLayout();
    stack.window->layoutIfNeeded();
    EXPECT_EQ(list->contentInset().top, 74);
}
