#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

using namespace platform;

namespace {

std::shared_ptr<BarButtonItem> navigationBarTest_item(double width)
{
    return std::make_shared<BarButtonItem>(std::make_shared<View>(Rect{0, 0, width, 20}));
}

} // namespace

TEST(NavigationBarTest, TheTitleStandsBetweenTheLeftAndRightItemsNeverOverThem)
{
    // A 375-point bar keeps 8 points at each edge and between an item and the
    // title: the title is centred in the bar where that leaves it clear of the
    // items, moved off the centre where not, and narrowed to the room between
    // them where it is wider than that.
    struct Case {
        const char* what;
        std::optional<double> left, right;
        double titleWidth;
        Rect title;
    };
    const Case cases[] = {
        {"no items: centred", std::nullopt, std::nullopt, 200, {87.5, 7, 200, 30}},
        {"a short left item leaves it centred", 38, std::nullopt, 200, {87.5, 7, 200, 30}},
        {"a wide left item moves it right", 120, std::nullopt, 200, {136, 7, 200, 30}},
        {"a wide right item moves it left", std::nullopt, 120, 200, {39, 7, 200, 30}},
        {"the mall's search box, wider than the room right of its label", 38, std::nullopt, 317, {54, 7, 313, 30}},
        {"between two items, narrowed to the room", 60, 60, 317, {76, 7, 223, 30}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        NavigationItem item;
        item.setTitleView(std::make_shared<View>(Rect{0, 0, c.titleWidth, 30}));
        if (c.left)
            item.setLeftBarButtonItem(navigationBarTest_item(*c.left));
        if (c.right)
            item.setRightBarButtonItem(navigationBarTest_item(*c.right));
        auto bar = std::make_shared<NavigationBar>(Rect{0, 20, 375, NavigationBar::kHeight});
        bar->showItem(&item, nullptr);
        bar->layoutIfNeeded();
        EXPECT_EQ(item.titleView()->frame(), c.title);
    }

    // A title in text is placed so too: a long one beside the back button
    // starts clear of it.
    NavigationItem item;
    item.setTitle("一个很长很长很长很长很长很长很长很长的标题");
    auto bar = std::make_shared<NavigationBar>(Rect{0, 20, 375, NavigationBar::kHeight});
    const std::string back = "返回上一页";
    bar->showItem(&item, &back);
    bar->layoutIfNeeded();
    ASSERT_TRUE(bar->backButton());
    std::shared_ptr<Label> title;
    for (const auto& sub : bar->subviews())
        if (auto label = std::dynamic_pointer_cast<Label>(sub))
            title = label;
    ASSERT_TRUE(title);
    EXPECT_GE(title->frame().x, bar->backButton()->frame().maxX() + 8);
    EXPECT_LE(title->frame().maxX(), 375 - 8);
    EXPECT_GT(title->frame().width, 0);
}

TEST(NavigationBarTest, ATitleViewNarrowedBesideAWideItemGrowsBackWhenTheItemGoes)
{
    NavigationItem item;
    item.setTitleView(std::make_shared<View>(Rect{0, 0, 317, 30}));
    auto bar = std::make_shared<NavigationBar>(Rect{0, 20, 375, NavigationBar::kHeight});
    bar->showItem(&item, nullptr);
    auto laidOut = [&] {
        bar->setNeedsLayout();
        bar->layoutIfNeeded();
        return item.titleView()->frame();
    };

    item.setRightBarButtonItem(navigationBarTest_item(120));
    EXPECT_EQ(laidOut(), (Rect{8, 7, 231, 30})) << "narrowed to the room left of the item";
    EXPECT_EQ(laidOut(), (Rect{8, 7, 231, 30})) << "a second layout beside the item changes nothing";
    item.setRightBarButtonItems({});
    EXPECT_EQ(laidOut(), (Rect{29, 7, 317, 30})) << "its own width again once the item has gone";

    // A frame the app gives the view is its own size from then on.
    item.setRightBarButtonItem(navigationBarTest_item(120));
    laidOut();
    item.titleView()->setFrame({0, 0, 100, 30});
    EXPECT_EQ(laidOut(), (Rect{137.5, 7, 100, 30}));
    item.setRightBarButtonItems({});
    EXPECT_EQ(laidOut(), (Rect{137.5, 7, 100, 30}));
}

TEST(NavigationBarTest, EachTitleViewKeepsItsOwnWidthAcrossPushesAndPops)
{
    // The bar of a stack shows the title view of each screen in turn: one
    // narrowed beside a wide item keeps its own width while a pushed screen's
    // title view shows, and grows back when the item goes after the pop.
    auto first = std::make_shared<ViewController>();
    auto titleA = std::make_shared<View>(Rect{0, 0, 317, 30});
    first->navigationItem().setTitleView(titleA);
    first->navigationItem().setRightBarButtonItem(navigationBarTest_item(120));
    auto window = std::make_shared<Window>();
    auto stack = std::make_shared<NavigationController>(first);
    window->setRootViewController(stack);
    window->makeKeyAndVisible();
    auto layOut = [&] {
        stack->navigationBar()->setNeedsLayout();
        stack->navigationBar()->layoutIfNeeded();
    };
    layOut();
    ASSERT_EQ(titleA->frame(), (Rect{8, 7, 231, 30})) << "narrowed to the room left of the item";

    auto second = std::make_shared<ViewController>();
    auto titleB = std::make_shared<View>(Rect{0, 0, 120, 30});
    second->navigationItem().setTitleView(titleB);
    stack->pushViewController(second, false);
    layOut();
    ASSERT_EQ(titleB->superview(), stack->navigationBar()) << "the pushed screen's title shows";
    stack->popViewControllerAnimated(false);
    layOut();
    EXPECT_EQ(titleA->frame(), (Rect{8, 7, 231, 30})) << "beside the item again";

    first->navigationItem().setRightBarButtonItems({});
    layOut();
    EXPECT_EQ(titleA->frame(), (Rect{29, 7, 317, 30})) << "its own width again once the item has gone";
}
