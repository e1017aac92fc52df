/*
 * These tests push FoundUpViewController onto the stack of a signed-in app, each time with a
 * stubbed web page. They check that the link loads unchanged under its title and that two scripts
 * run after the load, the last handing the session to the page. They also check that the view
 * fills the screen under the bar while its text starts below it. Only pages on the app's own
 * server get the session, and only a tapped link to the exact jump address on such a page opens
 * the coin store.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "local/FoundUpViewController.h"
#include "platform/graphics/Image.h"
#include "platform/testing/Wait.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/ViewRenderer.h"
#include "platform/ui/WebPages.h"
#include "platform/ui/WebView.h"
#include "tests/support/AppHarness.h"
#include "tests/support/LaunchSupport.h"

using platform::testing::waitFor;

namespace {

class FoundUpViewControllerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        app.launch();
        LaunchSupport::signInSampleReader();
        stack = app.ui().topScreen()->navigationController();
    }

    // The page is registered under its link with the title so that the web view loads it locally.
    // The screen is pushed without animation, and the call returns once loading has stopped.
    std::shared_ptr<FoundUpViewController> open(const std::string& url, const std::string& title)
    {
        platform::WebPage page;
        page.title = title;
        platform::WebPages::set(url, page);
        auto screen = std::make_shared<FoundUpViewController>();
        screen->urlStr = url;
        screen->titleStr = title;
        stack->pushViewController(screen, false);
        app.ui().wait(1);
        EXPECT_TRUE(waitFor([&] { return !screen->foundWebView->isLoading(); }));
        return screen;
    }

    AppHarness app;
    std::shared_ptr<platform::NavigationController> stack;
};

} // namespace

TEST_F(FoundUpViewControllerTest, ThePageLoadsAsGivenUnderItsTitleAndGetsTheSessionAfterwards)
{
    const std::string url = app.server().url("/ui/Coin/Detail.html?Token=T-1");
    auto screen = open(url, "简  介");
    EXPECT_EQ(screen->foundWebView->url(), url);
    auto title = std::dynamic_pointer_cast<platform::Label>(screen->navigationItem().titleView());
    ASSERT_TRUE(title);
    EXPECT_EQ(title->text(), "简  介");
    const auto& scripts = screen->foundWebView->evaluatedScripts();
    ASSERT_GE(scripts.size(), 2u);
    // The second-to-last script turns off the touch callout. The last one passes the signed-in
    // reader's number and the Token taken from the link, T-1.
    EXPECT_EQ(scripts.end()[-2], "document.body.style.webkitTouchCallout='none';");
    EXPECT_TRUE(scripts.back().starts_with(R"(SetConfig("13800138000","T-1",)")) << scripts.back();

    // The page fills the screen under the translucent bar, and its first line is below the bar.
    EXPECT_EQ(screen->foundWebView->frame(), (platform::Rect{0, 0, 375, 667}));
    auto picture = platform::ViewRenderer::image(*screen->foundWebView, 1);
    ASSERT_TRUE(picture);
    // Rows are scanned from the top, and the first pixel with red below 128 marks the page's first
    // ink, which must lie at 64 or lower.
    int firstInk = -1;
    for (int y = 0; y < picture->pixelHeight() && firstInk < 0; ++y)
        for (int x = 0; x < picture->pixelWidth(); ++x)
            if (picture->pixelAt(x, y).red < 128) {
                firstInk = y;
                break;
            }
    EXPECT_GE(firstInk, 64);

    // A page of another host is never told the session.
    auto foreign = open("http://example.com/coin.html", "vu明细");
    for (const auto& script : foreign->foundWebView->evaluatedScripts())
        EXPECT_FALSE(script.starts_with("SetConfig(")) << script;
}

TEST_F(FoundUpViewControllerTest, OnlyATappedJumpOnAnOutletPageOpensTheCoinStore)
{
    struct Case {
        const char* link;
        bool outletPage;
        bool opensStore;
    };
    // Only the bare jump link counts: a trailing slash or a query is not taken over, nor is the
    // exact link on another host.
    const Case cases[] = {
        {"quelmora://JumpToIntegralIndex", true, true},
        {"quelmora://JumpToIntegralIndex/", true, false},
        {"quelmora://JumpToIntegralIndex?x=1", true, false},
        {"quelmora://JumpToIntegralIndex", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.link) + (c.outletPage ? " on an outlet page" : " on another host"));
        auto screen = open(c.outletPage ? app.server().url("/ui/Coin/Rules.html") : "http://example.com/rules.html",
                           "规则");
        // tapLink reports whether the web view goes on to load, so it is false exactly when the
        // store opens instead.
        const bool loads = screen->foundWebView->tapLink(c.link);
        app.ui().wait(1);
        EXPECT_EQ(loads, !c.opensStore);
        EXPECT_EQ(stack->topViewController()->className(),
                  c.opensStore ? "OrangeCoinStoreViewController" : "FoundUpViewController");
        stack->popToRootViewControllerAnimated(false);
        app.ui().wait(1);
    }

    // A page that goes there by itself, not by a tap, is not taken over.
    auto screen = open(app.server().url("/ui/Coin/Rules.html"), "规则");
    // A load the page starts itself, not from a tap, leaves the screen in place.
    screen->foundWebView->loadRequest("quelmora://JumpToIntegralIndex");
    app.ui().wait(1);
    EXPECT_EQ(stack->topViewController(), screen);
}
