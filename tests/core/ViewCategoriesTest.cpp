/*
 * Exercises helper functions that extend platform views and controllers: margin spacers for bar
 * button items, finding the controller above a view or controller, and removing subviews and
 * reading frame edges. It also covers screenshots and a navigation bar drawing routine. The tests
 * build small view hierarchies in a window, set the system version through Device where behaviour
 * depends on it, and read frames or rendered pixels.
 */
#include <gtest/gtest.h>

#include <memory>

#include "core/UINavigationBar_UINavigationBarCategory.h"
#include "core/UINavigationItem_margin.h"
#include "core/UIViewController_FindUIViewController.h"
#include "core/UIViewController_ScreenShot.h"
#include "core/UIView_Common.h"
#include "core/UIView_KalAdditions.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/ImageContext.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Device.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewRenderer.h"
#include "platform/ui/Window.h"

namespace {

std::shared_ptr<platform::BarButtonItem> backItem()
{
    // A bar item holding a 41 x 29 custom view; its frame after layout shows where the spacer put
    // it.
    return std::make_shared<platform::BarButtonItem>(
        std::make_shared<platform::View>(platform::Rect{0, 0, 41, 29}));
}

} // namespace

TEST(ViewCategoriesTest, BarItemsSitTwelvePointsCloserToTheEdgeFromSystemSeven)
{
    struct Case {
        const char* system;
        bool withItem;
        std::size_t items;
        bool leadingSpace;
    };
    // From 7.0 up, each side starts with a fixed space of -12, even with no item. On 6.1 a side
    // holds the item alone.
    const Case cases[] = {
        {"9.0", true, 2, true},
        {"9.0", false, 1, true},
        {"7.0", true, 2, true},
        {"6.1", true, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.system) + (c.withItem ? " with an item" : " without an item"));
        platform::Device::setSystemVersion(c.system);
        platform::NavigationItem item;
        UINavigationItem_margin::setLeftBarButtonItem(item, c.withItem ? backItem() : nullptr);
        UINavigationItem_margin::setRightBarButtonItem(item, c.withItem ? backItem() : nullptr);
        for (const auto* side : {&item.leftBarButtonItems(), &item.rightBarButtonItems()}) {
            ASSERT_EQ(side->size(), c.items);
            EXPECT_EQ(side->front()->isFixedSpace, c.leadingSpace);
            if (c.leadingSpace) {
                EXPECT_EQ(side->front()->width, -12);
            }
        }
    }
}

TEST(ViewCategoriesTest, TheSpacerMovesTheItemInTheBar)
{
    auto screen = std::make_shared<platform::ViewController>();
    auto stack = std::make_shared<platform::NavigationController>(screen);
    auto window = std::make_shared<platform::Window>(platform::Device::screenBounds());
    window->setRootViewController(stack);
    window->makeKeyAndVisible();

    auto left = backItem();
    auto right = backItem();
    UINavigationItem_margin::setLeftBarButtonItem(screen->navigationItem(), left);
    UINavigationItem_margin::setRightBarButtonItem(screen->navigationItem(), right);
    // Layout must run before the custom views' frames are read.
    stack->navigationBar()->layoutIfNeeded();

    // The bar's own margin is 8 points; the spacer takes 12 off it.
    EXPECT_EQ(left->customView->frame().x, -4);
    // The right item mirrors the left: its right edge sits 4 points past the screen edge, so its x
    // is the screen width + 4 - 41.
    EXPECT_EQ(right->customView->frame().x, platform::Device::screenSize().width + 4 - 41);
}

TEST(ViewCategoriesTest, ResponderChainFindsTheScreenAboveARootView)
{
    auto screen = std::make_shared<platform::ViewController>();
    auto stack = std::make_shared<platform::NavigationController>(screen);
    auto window = std::make_shared<platform::Window>(platform::Device::screenBounds());
    window->setRootViewController(stack);
    window->makeKeyAndVisible();
    auto inner = std::make_shared<platform::View>(platform::Rect{0, 0, 10, 10});
    screen->view()->addSubview(inner);

    // The search starts above the view itself. inner finds screen, whose root view holds it, while
    // screen's own root view finds the stack above.
    EXPECT_EQ(UIView_KalAdditions::viewController(*inner), screen);
    EXPECT_EQ(UIView_KalAdditions::viewController(*screen->view()), stack);
    // For a controller it returns the controller above it; the stack is the window's root and has
    // none.
    EXPECT_EQ(UIViewController_FindUIViewController::viewController(*screen), stack);
    EXPECT_EQ(UIViewController_FindUIViewController::viewController(*stack), nullptr);
    // A view that sits in no hierarchy gives null.
    EXPECT_EQ(UIView_KalAdditions::viewController(platform::View()), nullptr);
}

TEST(ViewCategoriesTest, RemoveAllSubviewsAndFrameEdges)
{
    platform::View view(platform::Rect{10, 20, 30, 40});
    // Clearing a view that has no subviews is allowed.
    UIView_Common::removeAllSubviews(view);
    for (int i = 0; i < 3; ++i)
        view.addSubview(std::make_shared<platform::View>());
    auto first = view.subviews().front();
    UIView_Common::removeAllSubviews(view);
    EXPECT_TRUE(view.subviews().empty());
    // Removed views also lose their link to the superview.
    EXPECT_FALSE(first->superview());

    EXPECT_EQ(UIView_Common::left(view), 10);
    EXPECT_EQ(UIView_Common::top(view), 20);
    // right is x + width (10 + 30) and bottom is y + height (20 + 40).
    EXPECT_EQ(UIView_Common::right(view), 40);
    EXPECT_EQ(UIView_Common::bottom(view), 60);
    EXPECT_EQ(UIView_Common::width(view), 30);
    EXPECT_EQ(UIView_Common::height(view), 40);
}

TEST(ViewCategoriesTest, ScreenShotIsTheScreensBoundsAtOnePixelAPoint)
{
    auto screen = std::make_shared<platform::ViewController>();
    screen->view()->setFrame({0, 64, 320, 400});
    screen->view()->setBackgroundColor(platform::Color::red());
    auto corner = std::make_shared<platform::View>(platform::Rect{300, 380, 20, 20});
    corner->setBackgroundColor(platform::Color::blue());
    screen->view()->addSubview(corner);

    auto shot = UIViewController_ScreenShot::screenShot(*screen);
    ASSERT_TRUE(shot);
    // Scale 1 makes pixels equal points, so the 320 x 400 bounds give a 320 x 400 picture.
    EXPECT_EQ(shot->scale(), 1);
    EXPECT_EQ(shot->pixelWidth(), 320);
    EXPECT_EQ(shot->pixelHeight(), 400);
    // The view's own position does not move its picture.
    EXPECT_EQ(shot->pixelAt(0, 0), (platform::Image::Pixel{255, 0, 0, 255}));
    // The corner view covers 300 to 320 across and 380 to 400 down, so pixel (310, 390) is blue.
    EXPECT_EQ(shot->pixelAt(310, 390), (platform::Image::Pixel{0, 0, 255, 255}));
}

TEST(ViewCategoriesTest, TheBarsOwnDrawingDrawsNothingOverItsTint)
{
    // The background image names no image, so the bar's own drawing leaves
    // the bitmap untouched on every system version.
    for (const char* system : {"9.0", "6.1"}) {
        SCOPED_TRACE(system);
        platform::Device::setSystemVersion(system);
        platform::NavigationBar bar(platform::Rect{0, 20, 320, 44});
        EXPECT_FALSE(UINavigationBar_UINavigationBarCategory::barBackground(bar));
        platform::ImageContext context({320, 64});
        UINavigationBar_UINavigationBarCategory::drawRect(bar, context, {0, 0, 320, 44});
        auto drawn = context.makeImage();
        ASSERT_TRUE(drawn);
        // Every seventh pixel of the 320 x 64 context must stay fully transparent.
        for (int y = 0; y < 64; y += 7)
            for (int x = 0; x < 320; x += 7)
                ASSERT_EQ(drawn->pixelAt(x, y).alpha, 0) << x << "," << y;
    }

    // Installed as every bar's drawing, the bar shows its tint under the
    // status bar and its own height, with the title over it.
    platform::NavigationBar::setDrawing(UINavigationBar_UINavigationBarCategory::drawRect);
    auto screen = std::make_shared<platform::ViewController>();
    screen->navigationItem().setTitle("新闻");
    auto stack = std::make_shared<platform::NavigationController>(screen);
    stack->navigationBar()->setBarTintColor(platform::Color::rgb255(30, 130, 220));
    auto window = std::make_shared<platform::Window>(platform::Device::screenBounds());
    window->setRootViewController(stack);
    window->makeKeyAndVisible();
    // Rendered at one pixel a point, so the pixel coordinates below are points.
    auto picture = platform::ViewRenderer::screen(1);
    // The drawing is removed straight after the render and before any assertion, so a failing
    // check cannot leave it installed for later tests.
    platform::NavigationBar::setDrawing(nullptr);
    ASSERT_TRUE(picture);
    const platform::Image::Pixel tint{30, 130, 220, 255};
    // (5, 5) falls in the strip above the bar and (5, 40) within the bar's own height; both must
    // show the tint.
    EXPECT_EQ(picture->pixelAt(5, 5), tint);
    EXPECT_EQ(picture->pixelAt(5, 40), tint);
    int titleInk = 0;
    double middle = platform::Device::screenSize().width / 2;
    // Counts pixels that differ from the tint in a 40 x 24 box at the bar's centre. More than 20
    // such pixels means the title was drawn.
    for (int x = int(middle) - 20; x < int(middle) + 20; ++x)
        for (int y = 30; y < 54; ++y)
            titleInk += picture->pixelAt(x, y) != tint;
    EXPECT_GT(titleInk, 20);
}
