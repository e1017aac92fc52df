/*
 * Tests the web shop screens: the mall home web screen, the common page that shows a shop page,
 * and the host check of WebShopSession. SetUp signs in the sample reader and makes the account
 * check reply with Code 0. It registers titled pages for the home URL and two goods URLs and
 * clears recorded client events, so each test sees only its own calls to the web-shop client.
 * Registration is read through "registerUser" events and the cache's isValid flag, which
 * registration sets. Releasing the page that registered clears the flag. signInCache leaves a
 * logged-in but unregistered user in the shared cache.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/ActionSheetView.h"
#include "core/LoginViewController.h"
#include "mall/DuzedudaZozaCViewController.h"
#include "mall/WebShopSession.h"
#include "mall/YZCommonWebViewController.h"
#include "mall/YZMallImdexWebViewController.h"
#include "platform/clients/ClientEvents.h"
#include "platform/clients/WebShopClient.h"
#include "platform/foundation/Settings.h"
#include "platform/testing/Wait.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/WebPages.h"
#include "platform/ui/WebView.h"
#include "platform/ui/Window.h"
#include "tests/support/AppHarness.h"
#include "tests/support/LaunchSupport.h"
#include "user/CacheUserInfo.h"

using platform::testing::waitFor;

namespace {

// The account check is asked before a shop page loads; SetUp's reply of Code 0 lets loads go ahead
// unless a test changes it.
constexpr const char* kWebShopCheckPath = "/api/User/GetUserinfoByToken";

platform::WebPage webShopPage(const std::string& title)
{
    platform::WebPage page;
    page.title = title;
    return page;
}

// Keeps the webshop client's events with the given call name, in the order they were recorded.
std::vector<platform::ClientEvent> webShopClientCalls(const std::string& call)
{
    std::vector<platform::ClientEvent> found;
    for (const auto& event : platform::ClientEvents::shared().of("webshop"))
        if (event.call == call)
            found.push_back(event);
    return found;
}

// The launched app with a signed-in reader whose session the stand-in server
// accepts; the web shop's pages are pages of the harness.
class WebShopTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        app.launch();
        LaunchSupport::signInSampleReader();
        app.server().setReply(kWebShopCheckPath, 200, R"({"Code":0,"Message":""})", "application/json");
        stack = app.ui().topScreen()->navigationController();
        home = platform::Settings::value("MallShopHomeUrl");
        shopPage = app.server().url("/shop/goods/7");
        platform::WebPages::set(home, webShopPage("淘城首页"));
        platform::WebPages::set(shopPage, webShopPage("山茶油"));
        platform::WebPages::set(app.server().url("/shop/goods/8"), webShopPage("菜籽油"));
        platform::ClientEvents::shared().clear();
    }

    // isValid false means the cache holds no registration for this user, so the next shop page
    // must register bid "42" first.
    void signInCache()
    {
        auto& cache = CacheUserInfo::sharedManage();
        cache.setBid("42");
        cache.setGender("0");
        cache.setName("13800138000");
        cache.setIsLogined(true);
        cache.setIsValid(false);
    }

    // The waits before and after the loading poll let a load start and its callbacks finish, so
    // url and title are final when read.
    void settle(platform::WebView& web)
    {
        app.ui().wait(0.3);
        EXPECT_TRUE(waitFor([&] { return !web.isLoading(); }));
        app.ui().wait(0.3);
    }

    std::shared_ptr<YZCommonWebViewController> openPage(const std::string& url)
    {
        auto page = std::make_shared<YZCommonWebViewController>();
        page->commonWebViewUrl = url;
        stack->pushViewController(page, false);
        app.ui().wait(0.5);
        // settle runs after the push, so the returned page has finished its account check, any
        // registration and its load.
        settle(*page->commonWebView());
        return page;
    }

    AppHarness app;
    std::shared_ptr<platform::NavigationController> stack;
    std::string home;
    std::string shopPage;
};

} // namespace

TEST_F(WebShopTest, TheMallTitleOpensTheHomeForTheGuestWhoStaysUnregistered)
{
    // defaultValue puts the cache back to a guest, which is the case this test covers.
    CacheUserInfo::sharedManage().defaultValue();
    ASSERT_TRUE(app.ui().selectTab(2));
    app.ui().wait(0.5);
    // The label, the only way in, shows whole: the search box that titles the
    // bar stands right of it, not over it.
    auto mall = std::dynamic_pointer_cast<DuzedudaZozaCViewController>(app.ui().topScreen());
    ASSERT_TRUE(mall);
    app.window()->layoutIfNeeded();
    const platform::Rect label = mall->navigationLeftCustomLabel->frame();
    EXPECT_EQ(mall->navigationLeftCustomLabel->superview(), mall->titleButton->superview());
    EXPECT_LE(label.maxX(), mall->titleButton->frame().x);
    EXPECT_GE(label.width, mall->navigationLeftCustomLabel->sizeThatFits({0, 0}).width);
    // The label's text begins with a space, and the tap finds it by that exact text.
    ASSERT_TRUE(app.ui().tap(" 淘城"));
    app.ui().wait(0.5);
    auto screen = std::dynamic_pointer_cast<YZMallImdexWebViewController>(app.ui().topScreen());
    ASSERT_TRUE(screen);
    settle(*screen->homePageWebView);
    EXPECT_EQ(screen->homePageWebView->url(), home);
    EXPECT_EQ(screen->title(), platform::Settings::value("MallWebTitle"));
    // Its title is white on the theme-coloured bar.
    app.window()->layoutIfNeeded();
    std::shared_ptr<platform::Label> title;
    // The bar's title label is found by matching the screen's title among the bar's direct
    // subviews.
    for (const auto& sub : screen->navigationController()->navigationBar()->subviews())
        if (auto shown = std::dynamic_pointer_cast<platform::Label>(sub); shown && shown->text() == screen->title())
            title = shown;
    ASSERT_TRUE(title);
    EXPECT_EQ(title->textColor(), platform::Color::white());
    auto registered = webShopClientCalls("registerUser");
    ASSERT_EQ(registered.size(), 1u);
    // A guest is registered with userId "0", yet isValid stays false, so each later page registers
    // again.
    EXPECT_EQ(registered[0].args["userId"], "0");
    // The guest browses the home, but the next screen registers again.
    EXPECT_FALSE(CacheUserInfo::sharedManage().isValid());

    // A guest gets no shop page, only the way to the login screen.
    auto page = std::make_shared<YZCommonWebViewController>();
    page->commonWebViewUrl = shopPage;
    stack = screen->navigationController();
    stack->pushViewController(page, false);
    app.ui().wait(0.5);
    // For a guest the page loads nothing and asks for a login; confirming pushes the login screen.
    EXPECT_TRUE(page->commonWebView()->url().empty());
    auto alert = app.ui().alert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->message(), "请登录");
    ASSERT_TRUE(app.ui().answerAlert("确认"));
    app.ui().wait(1);
    EXPECT_TRUE(std::dynamic_pointer_cast<LoginViewController>(stack->topViewController()));
}

TEST_F(WebShopTest, ARealUserIsRegisteredOnceAndAFailedRegistrationLoadsNothing)
{
    signInCache();
    auto page = openPage(shopPage);
    EXPECT_EQ(page->commonWebView()->url(), shopPage);
    EXPECT_EQ(page->title(), "山茶油");
    ASSERT_EQ(webShopClientCalls("registerUser").size(), 1u);
    EXPECT_EQ(webShopClientCalls("registerUser")[0].args["userId"], "42");
    EXPECT_TRUE(CacheUserInfo::sharedManage().isValid());

    // Registered in this run: the next page loads without registering again.
    auto next = openPage(app.server().url("/shop/goods/8"));
    EXPECT_EQ(webShopClientCalls("registerUser").size(), 1u);
    EXPECT_EQ(next->commonWebView()->url(), app.server().url("/shop/goods/8"));

    // A page that goes away makes the next one register again; this one fails.
    stack->popToRootViewControllerAnimated(false);
    // Dropping the test's own references after the pop lets the pages be released, which clears
    // isValid for the next page.
    page.reset();
    next.reset();
    app.ui().wait(0.5);
    EXPECT_FALSE(CacheUserInfo::sharedManage().isValid());
    // The client is set to refuse the next registration; reset restores it so later tests register
    // normally.
    platform::WebShopClient::setRegistrationAnswer(true, "refused");
    auto refused = openPage(shopPage);
    EXPECT_TRUE(refused->commonWebView()->url().empty());
    EXPECT_FALSE(CacheUserInfo::sharedManage().isValid());
    platform::WebShopClient::reset();
}

TEST_F(WebShopTest, TheAccountCheckDecidesEveryLoadOfAShopPage)
{
    signInCache();
    struct Case {
        std::string name;
        int status;
        std::string body;
        bool loads;
        std::string alert;  // the alert's message; "" for none
    };
    // Code 40001, or the text "40002", blocks the load and shows the other-device alert.
    // Unreadable JSON and a non-numeric code let the page load, and a closed connection loads the
    // page while also showing the time-out alert.
    const Case cases[] = {
        {"good", 200, R"({"Code":0})", true, ""},
        {"other device", 200, R"({"Code":40001,"Message":"x"})", false, "您的账号已在其他设备登录，请重新登录"},
        {"code as text", 200, R"({"Code":"40002"})", false, "您的账号已在其他设备登录，请重新登录"},
        {"unreadable", 200, "not json", true, ""},
        {"code no number", 200, R"({"Code":"4x"})", true, ""},
        {"no answer", 0, "", true, "请求超时, 请检查网络连接"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A status of 0 marks the case where the server closes the connection instead of replying.
        if (c.status == 0)
            app.server().closeConnection(kWebShopCheckPath);
        else
            app.server().setReply(kWebShopCheckPath, c.status, c.body, "application/json");
        auto page = openPage(shopPage);
        EXPECT_EQ(page->commonWebView()->url() == shopPage, c.loads);
        auto alert = app.ui().alert();
        EXPECT_EQ(alert ? alert->message() : "", c.alert);
        if (alert) {
            // The first button of the other-device alert offers the login; the
            // time-out alert is only a notice.
            app.ui().answerAlert(0);
            app.ui().wait(0.5);
            bool login = std::dynamic_pointer_cast<LoginViewController>(stack->topViewController()) != nullptr;
            // Only the blocking alert leads to the login screen, so a login is expected exactly
            // when the page did not load.
            EXPECT_EQ(login, !c.loads);
        }
        stack->popToRootViewControllerAnimated(false);
        app.ui().wait(0.3);
    }
}

TEST_F(WebShopTest, TheHomeLoadsItsOwnLinksAndOpensAShopPageForAnyOther)
{
    signInCache();
    auto screen = YZMallImdexWebViewController::loadFromLayout();
    stack->pushViewController(screen, false);
    app.ui().wait(0.5);
    settle(*screen->homePageWebView);
    auto& web = *screen->homePageWebView;
    struct Case {
        std::string link;
        bool inPlace;
        bool opensPage;
    };
    // The home URL and links whose path holds /common/prefetching stay in place. Any other http
    // link is refused in place and opened as a new page, and an unknown webshop link returns true
    // without opening anything.
    const Case cases[] = {
        {home, true, false},
        {app.server().url("/shop/common/prefetching"), true, false},
        {"https://cdn.example.com/x/common/prefetching", true, false},
        {shopPage, false, true},
        {"https://example.com/elsewhere", false, true},
        {"webshop://unknown", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        EXPECT_EQ(screen->shouldStartLoad(web, c.link, platform::WebNavigationType::LinkClicked), c.inPlace);
        app.ui().wait(0.5);
        auto opened = std::dynamic_pointer_cast<YZCommonWebViewController>(stack->topViewController());
        EXPECT_EQ(opened != nullptr, c.opensPage);
        if (opened) {
            EXPECT_EQ(opened->commonWebViewUrl, c.link);
            stack->popViewControllerAnimated(false);
            app.ui().wait(0.3);
        }
        // shouldStartLoad is called directly, so the web view itself never moves from the home.
        EXPECT_EQ(web.url(), home);
    }
}

TEST_F(WebShopTest, BridgeEventsActOnlyForPagesOfTheShopsHost)
{
    // The data value is percent-encoded JSON whose title the share case checks against shareDic.
    const std::string share =
        R"(webshop://share_data?data=%7B%22title%22%3A%22%E6%B2%B9%22%2C%22link%22%3A%22http%3A%2F%2Fs%2F1%22%7D)";
    struct Case {
        std::string name;
        bool logined;
        bool foreignPage;
        std::string link;
        bool loads;
        std::string clientCall;  // the web-shop client's call; "" for none
        bool presentsLogin;
        bool opensShareSheet;
        bool showsShareButton;
    };
    // On a foreign host every bridge event is refused and nothing else happens, even a login
    // prompt for nobody. For check_login with nobody signed in, the login is presented bare,
    // outside any navigation controller.
    const Case cases[] = {
        {"check_login signed in", true, false, "webshop://check_login", true, "loginScript", false, false, false},
        {"check_login nobody", false, false, "webshop://check_login", false, "", true, false, false},
        {"share_data", true, false, share, true, "", false, true, false},
        {"web_ready", true, false, "webshop://web_ready", true, "", false, false, true},
        {"wx_pay", true, false, "webshop://wx_pay?order=9", true, "payWithLink", false, false, false},
        {"wx_pay of a prefetching link", true, false, "webshop://wx_pay/common/prefetching", true, "", false, false,
         false},
        {"no event", true, false, "mailto:a@b.c", true, "", false, false, false},
        {"foreign check_login", false, true, "webshop://check_login", false, "", false, false, false},
        {"foreign wx_pay", true, true, "webshop://wx_pay?order=9", false, "", false, false, false},
        {"foreign web_ready", true, true, "webshop://web_ready", false, "", false, false, false},
    };
    // This host holds the shop host's text but is not it or a subdomain of it, so the page counts
    // as foreign.
    const std::string foreign = "http://evil-127.0.0.1.example/page";
    platform::WebPages::set(foreign, webShopPage("别处"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        signInCache();
        CacheUserInfo::sharedManage().setIsLogined(c.logined);
        auto page = openPage(c.foreignPage ? foreign : shopPage);
        // The page registered the user; the login question is asked of a page
        // that has not, as after the screen that registered has gone.
        CacheUserInfo::sharedManage().setIsValid(false);
        platform::ClientEvents::shared().clear();
        auto& web = *page->commonWebView();
        EXPECT_EQ(page->shouldStartLoad(web, c.link, platform::WebNavigationType::LinkClicked), c.loads);
        app.ui().wait(0.3);
        // At most one of the two client calls may happen for a single link, and none where the
        // case names no call.
        EXPECT_EQ(webShopClientCalls("loginScript").size() + webShopClientCalls("payWithLink").size(), c.clientCall.empty() ? 0u : 1u);
        if (!c.clientCall.empty()) {
            EXPECT_EQ(webShopClientCalls(c.clientCall).size(), 1u);
        }
        auto presented = page->presentedViewController();
        EXPECT_EQ(std::dynamic_pointer_cast<LoginViewController>(presented) != nullptr, c.presentsLogin);
        if (presented) {
            EXPECT_EQ(presented->navigationController(), nullptr);
            page->dismissViewControllerAnimated(false);
        }
        EXPECT_EQ(page->shareView() != nullptr, c.opensShareSheet);
        if (c.opensShareSheet) {
            EXPECT_EQ((*page->shareDic())["title"], "油");
            page->shareView()->removeFromSuperview();
        }
        EXPECT_EQ(!page->shareButton()->isHidden(), c.showsShareButton);
        stack->popToRootViewControllerAnimated(false);
        app.ui().wait(0.3);
    }
}

TEST_F(WebShopTest, BackWalksThePagesHistoryThenLeavesAndALoginReloads)
{
    signInCache();
    auto root = stack->topViewController();
    auto page = openPage(shopPage);
    auto& web = *page->commonWebView();
    // Following a link inside the page adds a history step, which is what the first back tap below
    // walks.
    ASSERT_TRUE(web.tapLink(app.server().url("/shop/goods/8")));
    settle(web);
    EXPECT_EQ(web.url(), app.server().url("/shop/goods/8"));
    EXPECT_TRUE(page->shareButton()->isHidden());

    auto back = std::dynamic_pointer_cast<platform::Button>(app.ui().findByTag(YZCommonWebViewController::kBackButtonTag));
    ASSERT_TRUE(back);
    ASSERT_TRUE(app.ui().tap(back));
    settle(web);
    EXPECT_EQ(web.url(), shopPage);
    EXPECT_EQ(stack->topViewController(), page);

    // A good login loads the page again for the new user.
    platform::ClientEvents::shared().clear();
    // With the flag cleared, the login notification must register again before the page reloads.
    CacheUserInfo::sharedManage().setIsValid(false);
    platform::NotificationCenter::defaultCenter().post("YZ_loginSuccessUpdataUser");
    app.ui().wait(0.3);
    settle(web);
    EXPECT_EQ(webShopClientCalls("registerUser").size(), 1u);
    EXPECT_EQ(web.url(), shopPage);

    // The reload made a step of history: back walks it, then leaves.
    ASSERT_TRUE(app.ui().tap(back));
    settle(web);
    EXPECT_EQ(stack->topViewController(), page);
    ASSERT_TRUE(app.ui().tap(back));
    app.ui().wait(0.5);
    EXPECT_EQ(stack->topViewController(), root);
}

TEST(WebShopSessionTest, ShopPagesAreTheHomesHostAndItsSubdomains)
{
    platform::Settings::setOverrides({{"MallShopHomeUrl", "https://shop.example.com/home"}});
    struct Case {
        const char* url;
        bool shop;
    };
    // A shop page's host equals the home's host, ignoring case and port, or is a subdomain of it.
    // A host that only ends with the same letters, one that merely starts with the home's host,
    // one with user info, another scheme or an empty URL do not count.
    const Case cases[] = {
        {"https://shop.example.com/goods/1", true},
        {"http://SHOP.example.com:8443/x", true},
        {"https://m.shop.example.com/x", true},
        {"https://evilshop.example.com/x", false},
        {"https://shop.example.com.evil.net/x", false},
        {"https://user@shop.example.com/x", false},
        {"webshop://shop.example.com", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(WebShopSession::isShopPage(c.url), c.shop);
    }
    // Dropping the overrides lets later tests read the default settings.
    platform::Settings::reset();
}
