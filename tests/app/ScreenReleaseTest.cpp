// Every screen that opens by its class name, and the screens opened from
// within their own library, is let go once it is closed: nothing it started
// (a request, a timer, an observer, an overlay on the window) keeps it alive.
// While it shows, the list that the bars inset has their inset alone: a screen
// that adds the bars' height itself shows its rows that far below the bars;
// and a screen over which the tab bar hides ends at the window's foot, its
// list with it, leaving no band where the tab bar was.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/ScreenFactory.h"
#include "devserver/SampleRoutes.h"
#include "mall/DuzedudaZozaFeaturesDetailViewController.h"
#include "mall/DuzedudaZozaSeachResultViewController.h"
#include "mall/DuzedudaZozaSearchViewController.h"
#include "news/ComListViewController.h"
#include "news/PerComViewController.h"
#include "orders/DuzedudaZozaOrdersDetailViewController.h"
#include "platform/testing/Wait.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/RefreshHeader.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Transition.h"
#include "platform/ui/WebView.h"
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

// The top inset that a screen pushed on a stack gave its list under the bars
// itself. The phone insets the screen's view when it is a list, or else its
// first subview (a web page by its own list) when it starts above the bars'
// bottom: by 64 points under the translucent bar, by the status bar's 20 with
// the bar hidden. A refreshing header holds its strip open besides.
double screenRelease_ownTopInset(platform::ViewController& screen, platform::NavigationController& stack)
{
    const auto view = screen.view();
    auto list = std::dynamic_pointer_cast<platform::ScrollView>(view);
    if (!list && !view->subviews().empty() && view->subviews().front()->frame().y < 64) {
        const auto& first = view->subviews().front();
        auto web = std::dynamic_pointer_cast<platform::WebView>(first);
        list = web ? web->scrollView() : std::dynamic_pointer_cast<platform::ScrollView>(first);
    }
    if (!list)
        return 0;
    double bars = platform::Application::shared().isStatusBarHidden() ? 0 : 20;
    if (!stack.isNavigationBarHidden())
        bars = stack.navigationBar()->isTranslucent() ? 64 : 0;
    double top = list->contentInset().top - bars;
    for (const auto& sub : list->subviews())
        if (auto header = std::dynamic_pointer_cast<platform::RefreshHeader>(sub); header && header->isRefreshing())
            top -= platform::RefreshHeader::kHeight;
    return top;
}

// How far above the window's foot a screen's list ends with nothing below it:
// the band of bare view a person sees under the last row. The screen's view
// must reach the foot; a list that is the view ends with it, and the lowest
// list across the view must reach the foot unless something stands below it
// (a toolbar, a comment button).
double screenRelease_bottomBand(platform::ViewController& screen, const platform::Window& window)
{
    const auto view = screen.view();
    auto isList = [](const platform::View& v) {
        return dynamic_cast<const platform::ScrollView*>(&v) || dynamic_cast<const platform::WebView*>(&v);
    };
    const double foot = window.bounds().height;
    const double viewFoot = view->convertPointTo({0, view->bounds().maxY()}, nullptr).y;
    if (isList(*view) || foot - viewFoot > 0.5)
        return foot - viewFoot;
    std::vector<std::shared_ptr<platform::View>> shown;
    for (const auto& sub : view->subviews())
        if (!sub->isHidden() && sub->alpha() > 0)
            shown.push_back(sub);
    double listFoot = -1;
    for (const auto& sub : shown)
        if (isList(*sub) && sub->frame().width >= view->bounds().width - 0.5)
            listFoot = std::max(listFoot, sub->frame().maxY());
    if (listFoot < 0)
        return 0;
    for (const auto& sub : shown)
        if (!isList(*sub) && sub->frame().y >= listFoot - 0.5 && sub->frame().y < view->bounds().maxY())
            return 0;
    return foot - view->convertPointTo({0, std::min(listFoot, view->bounds().maxY())}, nullptr).y;
}

} // namespace

TEST(ScreenReleaseTest, EveryScreenLeavesTheBarsInsetAloneAndIsLetGoOnceClosed)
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
    screens.push_back({"ComListViewController", [] {
                           auto comments = std::make_shared<ComListViewController>();
                           comments->newsListVO = std::make_shared<NewsListVO>();
                           comments->newsListVO->newsID = "1001";
                           comments->newsListVO->newsTypeValue = "4";
                           return comments;
                       }});
    screens.push_back({"PerComViewController", [] {
                           auto thread = std::make_shared<PerComViewController>();
                           thread->comListVO = std::make_shared<ComListVO>();
                           thread->comListVO->ComIdx = "1";
                           return thread;
                       }});
    screens.push_back({"DuzedudaZozaFeaturesDetailViewController", [] {
                           auto subject = std::make_shared<DuzedudaZozaFeaturesDetailViewController>();
                           subject->navigationBarTitle = "春茶季";
                           subject->sid = "21";
                           return subject;
                       }});
    screens.push_back({"DuzedudaZozaSearchViewController",
                       [] { return std::make_shared<DuzedudaZozaSearchViewController>(); }});
    screens.push_back({"DuzedudaZozaSeachResultViewController", [] {
                           auto results = std::make_shared<DuzedudaZozaSeachResultViewController>();
                           results->goodsLeftText = "全部分类";
                           return results;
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
        if (auto shown = opened.lock(); shown && stack->topViewController() == shown) {
            EXPECT_EQ(screenRelease_ownTopInset(*shown, *stack), 0) << "the screen insets its list under the bars itself";
            // A screen over which the tab bar hides has the whole height.
            auto tabs = stack->tabBarController();
            if (tabs && tabs->tabBar()->isHidden()) {
                app.window()->layoutIfNeeded();
                EXPECT_NEAR(screenRelease_bottomBand(*shown, *app.window()), 0, 0.5)
                    << "a band under the list, the tab bar hidden\n"
                    << app.ui().dump();
            }
        }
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
