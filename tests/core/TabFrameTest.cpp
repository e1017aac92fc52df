/*
 * Launches the app through AppHarness with faked server replies and checks the tab frame that
 * becomes the window's root. The first test checks the five tabs: their order, screen classes,
 * titles and template images. It also checks that the theme colour from the group reply reaches
 * the tab bar and every navigation bar, and that each screen has a bold white title label. The
 * second test walks each tab and pushes a screen onto its stack. It checks that the tab bar hides
 * while a stack shows a screen above its root, and shows again after switching away or popping
 * back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/BaseTabBarController.h"
#include "core/RQAppDelegate.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarButton.h"
#include "platform/ui/Transition.h"
#include "platform/ui/Window.h"
#include "platform/testing/Wait.h"
#include "tests/support/AppHarness.h"
#include "tests/support/LaunchSupport.h"

TEST(TabFrameTest, FiveTabsInOrderWithTitlesTintedImagesAndTheThemeColour)
{
    AppHarness app;
    // The group reply's ThemeColor is the hex of the colour built below from 0x1a, 0x7f and 0xd4;
    // the tab bar tint and each navigation bar tint are compared against it.
    app.server().setReply("/api/Newspaper/GetNewspaperGroup", 200, R"({"Code":0,"Data":{"ThemeColor":"#1a7fd4"}})");
    app.server().setReply("/webapi/Article/GetClassifyLastUpdateDate", 200, R"({"TimeStamp":5})");
    // The three column names in this reply are looked for on screen at the end, which is how the
    // test sees that the channel list loaded before the news home was built.
    app.server().setReply("/webapi/Article/Classify", 200, LaunchSupport::columnList({"要闻", "本地", "视频"}));
    app.launch();

    auto frame = std::dynamic_pointer_cast<BaseTabBarController>(app.window()->rootViewController());
    ASSERT_TRUE(frame);
    const auto theme = platform::Color::rgb255(0x1a, 0x7f, 0xd4);
    EXPECT_EQ(frame->tabBar()->tintColor(), theme);
    EXPECT_FALSE(frame->tabBar()->isTranslucent());

    struct Tab {
        const char* screen;
        const char* image;
        const char* title;
    };
    // Listed in tab order. Each title has a space between its two characters, and the same string
    // is expected on the tab item, the title label and the bar button.
    const Tab expected[] = {
        {"MainClassViewController", "newImg", "新 闻"},
        {"ServiceClassifyViewController", "lifeImg", "服 务"},
        {"DuzedudaZozaCViewController", "shopImg", "淘 城"},
        {"FoundViewController", "localImg", "发 现"},
        {"MineViewController", "myImg", "我 的"},
    };
    const auto& stacks = frame->viewControllers();
    ASSERT_EQ(stacks.size(), 5u);
    // Each tab is a navigation stack still at its launch root, so topViewController is the screen
    // that owns the tab item and the title view.
    for (std::size_t i = 0; i < stacks.size(); ++i) {
        SCOPED_TRACE(expected[i].title);
        auto stack = std::dynamic_pointer_cast<platform::NavigationController>(stacks[i]);
        ASSERT_TRUE(stack);
        auto screen = stack->topViewController();
        EXPECT_EQ(screen->className(), expected[i].screen);
        const platform::TabBarItem& item = screen->tabBarItem();
        EXPECT_EQ(item.title, expected[i].title);
        ASSERT_TRUE(item.image);
        EXPECT_EQ(item.image->name(), expected[i].image);
        EXPECT_FALSE(item.image->isPlaceholder());
        EXPECT_TRUE(item.imagesAsTemplates);
        EXPECT_EQ(stack->navigationBar()->barTintColor(), theme);

        auto titleLabel = std::dynamic_pointer_cast<platform::Label>(screen->navigationItem().titleView());
        ASSERT_TRUE(titleLabel);
        EXPECT_EQ(titleLabel->text(), expected[i].title);
        // The title view is a fixed 100 x 44 label, not the plain navigation title.
        EXPECT_EQ(titleLabel->frame().width, 100);
        EXPECT_EQ(titleLabel->frame().height, 44);
        EXPECT_EQ(titleLabel->font(), platform::Font::boldSystem(18));
        EXPECT_EQ(titleLabel->textColor(), platform::Color::white());
    }
    EXPECT_EQ(frame->selectedIndex(), 0);
    // The bar shows each stack's root item.
    const auto& buttons = frame->tabBar()->buttons();
    ASSERT_EQ(buttons.size(), 5u);
    for (std::size_t i = 0; i < buttons.size(); ++i)
        EXPECT_EQ(buttons[i]->item().title, expected[i].title);

    // The channel list was in place before the news home was built.
    for (const char* channel : {"要闻", "本地", "视频"})
        EXPECT_TRUE(app.ui().shows(channel)) << channel;
}

TEST(TabFrameTest, AScreenPushedInAnyTabCoversTheTabBarUntilItsRootShowsAgain)
{
    AppHarness app;
    app.launch();
    auto frame = std::dynamic_pointer_cast<BaseTabBarController>(app.window()->rootViewController());
    ASSERT_TRUE(frame);
    auto bar = frame->tabBar();
    const char* titles[] = {"新 闻", "服 务", "淘 城", "发 现", "我 的"};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(titles[i]);
        // A tab's first load shows a progress overlay over the whole app until its reply.
        ASSERT_TRUE(platform::testing::waitForRequests());
        // The one-second wait lets the overlay clear after the reply, so the tap below reaches the
        // tab bar.
        app.ui().wait(1);
        ASSERT_TRUE(app.ui().tap(titles[i]));
        // Each visibility check waits one transition length, so animated taps, pushes and pops
        // have finished before isHidden is read.
        app.ui().wait(platform::Transition::kDuration);
        EXPECT_FALSE(bar->isHidden());

        auto stack = std::dynamic_pointer_cast<platform::NavigationController>(frame->selectedViewController());
        ASSERT_TRUE(stack);
        // A bare ViewController is pushed, animated, onto the selected stack; being above the root
        // is what hides the bar.
        stack->pushViewController(std::make_shared<platform::ViewController>(), true);
        app.ui().wait(platform::Transition::kDuration);
        EXPECT_TRUE(bar->isHidden()) << "over the pushed screen";

        // Another tab's root shows the bar; coming back to the pushed screen hides it.
        // (The tab bar cannot be tapped while hidden.)
        frame->setSelectedIndex((i + 1) % 5);
        // The other tab is (i + 1) % 5, which wraps the last tab round to the first: for i = 4 it
        // selects tab 0.
        EXPECT_FALSE(bar->isHidden());
        // No wait is used here: switching tabs changes the bar's hidden state at once, and the
        // pushed screen is still on top of tab i.
        frame->setSelectedIndex(i);
        EXPECT_TRUE(bar->isHidden());

        // Popping returns the stack to its root, which shows the bar again for the next round.
        stack->popViewControllerAnimated(true);
        app.ui().wait(platform::Transition::kDuration);
        EXPECT_FALSE(bar->isHidden()) << "back on the root";
    }
}
