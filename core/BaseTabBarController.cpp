/*
 * Builds the tab frame when its view loads. For each entry of kTabs, in order, it makes the screen
 * by class name, puts it in a fresh navigation stack and dresses its tab item and title view. It
 * then hands all the stacks to the tab bar at once. The theme colour comes from the app delegate
 * and tints both the tab bar and the navigation bars.
 */
#include "core/BaseTabBarController.h"

#include <utility>
#include <vector>

#include "core/RQAppDelegate.h"
#include "core/ScreenFactory.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Device.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBar.h"

namespace {
struct Tab {
    const char* screen;
    const char* image;
    const char* title;
};

// The tabs in their order; the blank inside each title is part of it.
constexpr Tab kTabs[] = {
    {"MainClassViewController", "newImg", "新 闻"},
    {"ServiceClassifyViewController", "lifeImg", "服 务"},
    {"DuzedudaZozaCViewController", "shopImg", "淘 城"},
    {"FoundViewController", "localImg", "发 现"},
    {"MineViewController", "myImg", "我 的"},
};
} // namespace

void BaseTabBarController::viewDidLoad()
{
    platform::TabBarController::viewDidLoad();
    tabBar()->setTintColor(RQAppDelegate::getChooseColor());
    if (platform::Device::systemMajorVersion() >= 7)
        tabBar()->setTranslucent(false);

    std::vector<std::shared_ptr<platform::ViewController>> stacks;
    for (const Tab& tab : kTabs) {
        auto screen = ScreenFactory::make(tab.screen);
        auto stack = std::make_shared<platform::NavigationController>();
        // The screen is the only and root entry of its own stack, set without animation.
        stack->setViewControllers({screen}, false);
        stacks.push_back(stack);
        // The screen is put in its stack before it is dressed; addChildViewController colours a
        // bar only when the screen reports a stack.
        addChildViewController(screen, tab.image, tab.title);
    }
    // The tab bar gets the stacks, not the bare screens, in kTabs order.
    setViewControllers(stacks);
}

void BaseTabBarController::didReceiveMemoryWarning()
{
    platform::TabBarController::didReceiveMemoryWarning();
}

void BaseTabBarController::addChildViewController(const std::shared_ptr<platform::ViewController>& screen,
                                                  const std::string& image, const std::string& title)
{
    platform::TabBarItem& item = screen->tabBarItem();
    item.image = platform::Image::named(image);
    item.imagesAsTemplates = true;
    item.title = title;

    // A screen that reports no stack keeps its bar colour; the title label below is set either
    // way.
    if (auto stack = screen->navigationController())
        stack->navigationBar()->setBarTintColor(RQAppDelegate::getChooseColor());

    // A 100 by 44 point label in white bold 18, centred, showing the same text as the tab title,
    // blank included.
    auto titleLabel = std::make_shared<platform::Label>(platform::Rect{0, 0, 100, 44});
    titleLabel->setFont(platform::Font::boldSystem(18));
    titleLabel->setTextColor(platform::Color::white());
    titleLabel->setTextAlignment(platform::TextAlignment::Center);
    titleLabel->setText(title);
    screen->navigationItem().setTitleView(titleLabel);
}
