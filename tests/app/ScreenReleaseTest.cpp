// Every screen that opens by its class name, and the screens opened from
// within their own library, is let go once it is closed: nothing it started
// (a request, a timer, an observer, an overlay on the window) keeps it alive.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/ScreenFactory.h"
#include "devserver/SampleRoutes.h"
#include "orders/DuzedudaZozaOrdersDetailViewController.h"
#include "platform/testing/Wait.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Transition.h"
#include "platform/ui/Window.h"
#include "tests/support/AppHarness.h"
#include "tests/support/LaunchSupport.h"

namespace {

std::string sampleData()
{
    const char* source = std::getenv("QUELMORA_SOURCE_DIR");
    return std::string(source ? source : ".") + "/devserver/data";
}

std::shared_ptr<platform::NavigationController> shownStack(AppHarness& app)
{
    auto tabs = std::dynamic_pointer_cast<platform::TabBarController>(app.window()->rootViewController());
    return tabs ? std::dynamic_pointer_cast<platform::NavigationController>(tabs->selectedViewController()) : nullptr;
}

} // namespace

TEST(ScreenReleaseTest, EveryScreenIsLetGoOnceClosed)
{
    AppHarness app;
    app.server().loadSampleData(sampleData());
    devserver::SampleRoutes::install(app.server(), sampleData());
    app.launch();
    LaunchSupport::signInSampleReader();

    struct Screen {
        std::string name;
        std::function<std::shared_ptr<platform::ViewController>()> make;
    };
    std::vector<Screen> screens;
    for (const auto& name : ScreenFactory::registeredClassNames())
        screens.push_back({name, [name] { return ScreenFactory::make(name); }});
    // Screens their own library opens, with what it hands them.
    screens.push_back({"DuzedudaZozaOrdersDetailViewController", [] {
                           auto detail = std::make_shared<DuzedudaZozaOrdersDetailViewController>();
                           detail->orderId = "31002";
                           return detail;
                       }});
    ASSERT_GT(screens.size(), 30u);

    for (const auto& screen : screens) {
        SCOPED_TRACE(screen.name);
        auto stack = shownStack(app);
        ASSERT_TRUE(stack);
        const std::size_t depth = stack->viewControllers().size();
        std::weak_ptr<platform::ViewController> opened;
        {
            auto made = screen.make();
            opened = made;
            stack->pushViewController(made, true);
        }
        app.ui().wait(platform::Transition::kDuration);
        platform::testing::waitForRequests();
        app.ui().wait(1);
        // Closed as the back button closes it, with whatever it put up.
        for (int i = 0; i < 5 && app.ui().alert(); ++i)
            app.ui().answerAlert(0);
        if (stack->presentedViewController())
            stack->dismissViewControllerAnimated(false);
        while (stack->viewControllers().size() > depth)
            stack->popViewControllerAnimated(false);
        platform::testing::waitForRequests();
        app.ui().wait(5);
        EXPECT_TRUE(opened.expired());
    }
}
