#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/graphics/Color.h"
#include "platform/ui/NavigationController.h"

// A navigation stack whose bar is opaque, in a given colour, with white titles.
class BaseNavigationController : public platform::NavigationController {
public:
    using platform::NavigationController::NavigationController;
    std::string className() const override { return "BaseNavigationController"; }

    // The bar made opaque; its colour the given one or the theme colour, its
    // tint the given one or white, its title white in the system font of 18.
    void configureNavigationBarWithBarTintColor(std::optional<platform::Color> barTintColor,
                                                std::optional<platform::Color> tintColor);

    // Dresses the bar in the outlet's orange.
    void viewDidLoad() override;
};
