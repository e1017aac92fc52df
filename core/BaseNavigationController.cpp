/*
 * Styles the bar of the app's navigation stacks: viewDidLoad runs the platform setup first, then
 * applies a fixed orange bar colour and, because no tint is passed, a white tint.
 */
#include "core/BaseNavigationController.h"

#include "core/RQAppDelegate.h"
#include "platform/ui/NavigationBar.h"

void BaseNavigationController::configureNavigationBarWithBarTintColor(std::optional<platform::Color> barTintColor,
                                                                      std::optional<platform::Color> tintColor)
{
    auto bar = navigationBar();
    bar->setTranslucent(false);
    bar->setTintColor(tintColor.value_or(platform::Color::white()));
    // With no bar colour given, the bar takes the theme colour that the app delegate reads.
    bar->setBarTintColor(barTintColor.value_or(RQAppDelegate::getChooseColor()));
    bar->setTitleTextAttributes(platform::Font::system(18), platform::Color::white());
}

void BaseNavigationController::viewDidLoad()
{
    platform::NavigationController::viewDidLoad();
    configureNavigationBarWithBarTintColor(platform::Color::rgb255(222, 78, 18), std::nullopt);
}
