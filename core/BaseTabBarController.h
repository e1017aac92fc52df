#pragma once

#include <memory>
#include <string>

#include "platform/ui/TabBarController.h"

// The five-tab frame: news, services, mall, discover and the user centre, each
// in its own navigation stack, coloured with the theme colour.
class BaseTabBarController : public platform::TabBarController {
public:
    std::string className() const override { return "BaseTabBarController"; }

    void viewDidLoad() override;
    void didReceiveMemoryWarning() override;

    // Dresses one tab: the screen's tab image (drawn as a template, so the bar
    // tints it) and title, and the theme colour and a title label on its
    // navigation bar. Adds nothing to the frame.
    void addChildViewController(const std::shared_ptr<platform::ViewController>& screen, const std::string& image,
                                const std::string& title);
};
