/*
 * Checks the news web screens. Only pages on the harness server get the token appended and the
 * SetConfig session script. Tapped links are intercepted and either push a new screen or run a
 * token check. A refused check leads to the login screen, and a share is reported after the share
 * client answers. A full-screen page closes on its close address, and the channel screen behaves
 * the same way. The fixture signs in, makes the token check answer Code 0, and pushes screens onto
 * the navigation controller of the top screen. setPage registers a WebPage so web views show it
 * without a fetch.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/CommonInstance.h"
#include "core/SessionTokenUrl.h"
#include "news/NetworkWebViewController.h"
#include "news/NewsClassWebViewController.h"
#include "news/NewsWebViewController.h"
#include "platform/clients/ClientEvents.h"
#include "platform/clients/ShareClient.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/testing/Wait.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/WebPages.h"
#include "platform/ui/WebView.h"
#include "tests/server/ServerArrivals.h"
#include "tests/support/AppHarness.h"
#include "tests/support/LaunchSupport.h"

using platform::testing::waitFor;
using platform::testing::waitForRequests;
using platform::testing::markRequests;
using platform::testing::receivedNothing;

namespace {

constexpr const char* kCheckPath = "/api/User/GetUserinfoByToken";
constexpr const char* kSharePath = "/webapi/Article/PostShare";

// The launched app with a signed-in reader, and web screens pushed on the news tab.
class WebPagesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        app.launch();
        LaunchSupport::signInSampleReader();
        // Code 0 means the token check passes. The refusal test replaces this with Code 40001.
        app.server().setReply(kCheckPath, 200, R"({"Code":0,"Token":"T-1"})");
        stack = app.ui().topScreen()->navigationController();
        platform::ClientEvents::shared().clear();
    }

    // An outlet page (or any page at `url`) the web views show without a fetch.
    static void setPage(const std::string& url, const std::string& title = "页")
    {
        platform::WebPage page;
        page.title = title;
        // The body text is always the title followed by " 正文".
        page.innerText = title + " 正文";
        platform::WebPages::set(url, page);
    }

    template <class Screen>
    std::shared_ptr<Screen> push(std::shared_ptr<Screen> screen)
    {
        stack->pushViewController(screen, false);
        app.ui().wait(1);
        // A load that never ends fails this expectation, but the screen is still returned so the
        // test can go on.
        EXPECT_TRUE(waitFor([&] { return !screen->webView()->isLoading(); }));
        return screen;
    }

    std::shared_ptr<NewsWebViewController> pushPage(const std::string& url)
    {
        auto page = std::make_shared<NewsWebViewController>();
        page->newsWebUrl = url;
        return push(page);
    }

    static std::vector<std::string> sessionScripts(const platform::WebView& webView)
    {
        std::vector<std::string> out;
        // Keeps only the SetConfig scripts in evaluation order, so back() is the most recent one.
        for (const auto& script : webView.evaluatedScripts())
            if (script.starts_with("SetConfig("))
                out.push_back(script);
        return out;
    }

    AppHarness app;
    std::shared_ptr<platform::NavigationController> stack;
};

} // namespace

TEST_F(WebPagesTest, OnlyTheOutletsPagesGetTheTokenAndTheSession)
{
    struct Case {
        std::string url;
        std::string loaded;
        bool session;
        bool share;
    };
    const std::string outlet = app.server().url("/ui/Page/Topic.html");
    const Case cases[] = {
        {outlet, outlet + "?Token=T-1", true, false},
        {outlet + "?Id=3&app=brevanto", outlet + "?Id=3&app=brevanto&Token=T-1", true, true},
        {"http://example.com/p.html?app=brevanto", "http://example.com/p.html?app=brevanto", false, true},
        {"http://127.0.0.1.example.com/p.html", "http://127.0.0.1.example.com/p.html", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        setPage(c.url);
        auto page = pushPage(c.url);
        EXPECT_EQ(page->webView()->url(), c.loaded);
        EXPECT_EQ(page->navigationItem().rightBarButtonItem() != nullptr, c.share);
        auto scripts = sessionScripts(*page->webView());
        if (c.session) {
            ASSERT_FALSE(scripts.empty());
            // SetConfig's first two arguments are the reader's phone number and the token.
            EXPECT_TRUE(scripts.back().starts_with(R"(SetConfig("13800138000","T-1",")"));
            EXPECT_EQ(page->webView()->evaluatedScripts().end()[-2], "document.body.style.webkitTouchCallout='none';");
        } else {
            EXPECT_TRUE(scripts.empty());
        }
        // Each page is popped, so every case pushes onto the same stack.
        stack->popViewControllerAnimated(false);
        app.ui().wait(1);
    }
}

TEST_F(WebPagesTest, TappedLinksNeverLoadInThePageItself)
{
    struct Case {
        std::string link;
        std::string opened; // the class pushed, or "" when the link checks the token
    };
    const std::string base = app.server().url("/ui/Page/");
    // An empty opened means the link runs one token check and pushes nothing. isfullscreen=true
    // opens a NetworkWebViewController. Every other link, including a custom scheme and a
    // #/allReply fragment, opens a NewsWebViewController.
    const Case cases[] = {
        {"http://vote/", ""},
        {base + "Check?IsLogin", ""},
        {"quelmora://app.quelmora.local/CheckLogin", ""},
        {base + "Live.html?isfullscreen=true", "NetworkWebViewController"},
        {base + "Other.html", "NewsWebViewController"},
        {"http://app.quelmora.local/", "NewsWebViewController"},
        {"quelmora://app.quelmora.local/Map?lng=1&lat=2", "NewsWebViewController"},
        {base + "Other.html#/allReply", "NewsWebViewController"},
    };
    setPage(base + "Start.html");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        auto page = pushPage(base + "Start.html");
        std::string shown = page->webView()->url();
        app.server().clearRequests();
        const auto mark = markRequests(app.server());
        setPage(c.link, "下一页");
        // false means the page itself does not navigate, so its address stays what it was before
        // the tap.
        EXPECT_FALSE(page->webView()->tapLink(c.link));
        app.ui().wait(1);
        EXPECT_EQ(page->webView()->url(), shown);
        if (c.opened.empty()) {
            // Counted since clearRequests, so exactly one check was made for this tap.
            EXPECT_EQ(app.server().requestCount(kCheckPath), 1u);
        } else {
            EXPECT_TRUE(receivedNothing(app.server(), kCheckPath, mark));
        }
        auto top = stack->topViewController();
        EXPECT_EQ(top == page ? "" : top->className(), c.opened);
        if (auto next = std::dynamic_pointer_cast<NewsWebViewController>(top); next && next != page) {
            // A pushed NewsWebViewController loads the link with the token appended by
            // SessionTokenUrl, while a NetworkWebViewController loads it unchanged.
            EXPECT_EQ(next->webView()->url(), SessionTokenUrl::appendingToken(c.link));
            stack->popViewControllerAnimated(false);
        } else if (top != page) {
            EXPECT_EQ(std::static_pointer_cast<NetworkWebViewController>(top)->webView()->url(), c.link);
            stack->popViewControllerAnimated(false);
        }
        // Pops the start page pushed in this iteration.
        stack->popViewControllerAnimated(false);
        app.ui().wait(1);
    }
}

TEST_F(WebPagesTest, ARefusedTokenCheckPromptsAndLoadsNothing)
{
    const std::string url = app.server().url("/ui/Page/Start.html");
    setPage(url);
    auto page = pushPage(url);
    // Code 40001 refuses the token. Its Message shows in an alert and isLogin is cleared.
    app.server().setReply(kCheckPath, 200, R"({"Code":40001,"Message":"登录已失效"})");
    page->webView()->tapLink("http://vote/");
    EXPECT_FALSE(CommonInstance::instance().isLogin);
    auto alert = app.ui().alert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->message(), "登录已失效");
    // Confirming the alert pushes LoginViewController onto the same stack.
    ASSERT_TRUE(app.ui().answerAlert("确认"));
    app.ui().wait(1);
    // The prompt's answer opens the login screen over the page that asked.
    EXPECT_EQ(stack->topViewController()->className(), "LoginViewController");
}

TEST_F(WebPagesTest, ASharedPageIsReportedWithoutTheSessionToken)
{
    const std::string url = app.server().url("/ui/Page/Topic.html?Id=31&app=brevanto");
    platform::WebPage model;
    model.title = "滨江夜跑季";
    model.innerText = "每周三晚七点";
    // The model is registered under the address without the query, yet the page at the longer
    // address shows its title. Its first image is a file URL.
    model.firstImage = "file:///etc/hostname";
    platform::WebPages::set(app.server().url("/ui/Page/Topic.html"), model);
    auto page = pushPage(url);
    EXPECT_EQ(page->shareTitle(), "滨江夜跑季");

    // Weibo: the client's editor, whose result comes back to the page.
    page->shareAction();
    ASSERT_TRUE(app.ui().tap("新浪微博"));
    auto editors = platform::ClientEvents::shared().of("share");
    ASSERT_FALSE(editors.empty());
    EXPECT_EQ(editors.back().call, "openEditor");
    // The editor text is the title, the body text and the page address without the token, one per
    // line.
    EXPECT_EQ(editors.back().args["text"], "滨江夜跑季\n每周三晚七点\n" + app.server().url("/ui/Page/Topic.html?Id=31&app=brevanto"));
    // A first image that is no web address is not fetched: the app's icon goes instead.
    EXPECT_NE(editors.back().args["image"].get<std::string>(), "none");
    // The share client answering 200 completes the share, which then posts the report and toasts
    // "分享成功".
    ASSERT_TRUE(platform::ShareClient::shared().answer(200));
    ASSERT_TRUE(waitForRequests());
    EXPECT_EQ(app.ui().toastText(), "分享成功");
    auto reports = app.server().requestsTo(kSharePath);
    ASSERT_EQ(reports.size(), 1u);
    // Weibo reports ShareType 4, and the WeChat share below reports 2. TypeValue and TypeIndex are
    // both 0 for this page.
    EXPECT_EQ(reports[0].formFields, (devserver::RecordedRequest::Pairs{{"TypeValue", "0"},
                                                                        {"TypeIndex", "0"},
                                                                        {"ShareType", "4"},
                                                                        {"UserIdx", "42"},
                                                                        {"Token", "T-1"},
                                                                        {"DeviceKey", "DEV-9"}}));
    auto events = platform::ClientEvents::shared().of("analytics");
    ASSERT_FALSE(events.empty());
    // The Weibo event's attribute is "0", while the WeChat event's attribute is the shared link.
    EXPECT_EQ(events.back().args["attributes"], (nlohmann::json{{"ArticleShare", "0"}}));

    // WeChat: a direct post, whose event names the shared link.
    app.ui().wait(2);
    // Marking weixin as installed lets 微信好友 post directly instead of opening an editor.
    platform::Application::shared().setInstalledSchemes({"weixin"});
    page->shareAction();
    ASSERT_TRUE(app.ui().tap("微信好友"));
    ASSERT_TRUE(platform::ShareClient::shared().answer(200));
    ASSERT_TRUE(waitForRequests());
    events = platform::ClientEvents::shared().of("analytics");
    EXPECT_EQ(events.back().args["attributes"],
              (nlohmann::json{{"ArticleShare", app.server().url("/ui/Page/Topic.html?Id=31&app=brevanto")}}));
    reports = app.server().requestsTo(kSharePath);
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[1].formValue("ShareType"), "2");
}

TEST_F(WebPagesTest, AFullScreenPageClosesOnItsCloseAddressOnlyWhileOnTop)
{
    const auto mark = markRequests(app.server());
    const std::string url = app.server().url("/ui/Page/Live.html?isfullscreen=true");
    setPage(url);
    auto page = std::make_shared<NetworkWebViewController>();
    // The full-screen page loads its address unchanged, hides the navigation bar and evaluates two
    // SetConfig scripts.
    page->h5_urlStr = url;
    push(page);
    EXPECT_EQ(page->webView()->url(), url);
    EXPECT_TRUE(stack->isNavigationBarHidden());
    EXPECT_EQ(sessionScripts(*page->webView()).size(), 2u);

    // Any other link loads in the page, token checks included.
    setPage("http://vote/");
    // true means the link loads inside this page, and no token check is sent for it.
    EXPECT_TRUE(page->webView()->tapLink("http://vote/"));
    EXPECT_TRUE(receivedNothing(app.server(), kCheckPath, mark));

    // A load under another screen leaves that screen alone.
    auto over = std::make_shared<NewsWebViewController>();
    over->newsWebUrl = "http://example.com/";
    stack->pushViewController(over, false);
    app.ui().wait(1);
    // Loading the close address while another screen is on top must leave that screen on top.
    page->webView()->loadRequest(url + "#/allReply");
    app.ui().wait(1);
    EXPECT_EQ(stack->topViewController(), over);
    stack->popViewControllerAnimated(false);
    app.ui().wait(1);

    // The same address while this page is on top closes it and shows the navigation bar again.
    EXPECT_TRUE(page->webView()->tapLink(url + "#/allReply"));
    app.ui().wait(1);
    EXPECT_NE(stack->topViewController(), page);
    EXPECT_FALSE(stack->isNavigationBarHidden());
}

TEST_F(WebPagesTest, TheWebChannelHandsItsPageTheSessionAndOpensItsLinks)
{
    const std::string url = app.server().url("/ui/Channel/CityLife.html");
    setPage(url, "城市生活");
    auto channel = std::make_shared<NewsClassWebViewController>();
    stack->pushViewController(channel, false);
    // The channel loads with the token appended and takes the page's title as its own.
    channel->classloadRequestWithUrl(url, NewsClassWebViewController::kNewsTag);
    app.ui().wait(1);
    ASSERT_TRUE(waitFor([&] { return !channel->webView()->isLoading(); }));
    EXPECT_EQ(channel->webView()->url(), url + "?Token=T-1");
    EXPECT_EQ(channel->title(), "城市生活");
    EXPECT_FALSE(sessionScripts(*channel->webView()).empty());

    app.server().clearRequests();
    // A vote link runs one token check and pushes nothing, so the channel stays on top.
    EXPECT_FALSE(channel->webView()->tapLink("http://vote/"));
    EXPECT_EQ(app.server().requestCount(kCheckPath), 1u);
    EXPECT_EQ(stack->topViewController(), channel);

    setPage(app.server().url("/ui/Page/Topic.html"));
    // A relative link is resolved against the server and opens as a NewsWebViewController with the
    // token appended.
    EXPECT_FALSE(channel->webView()->tapLink("/ui/Page/Topic.html"));
    app.ui().wait(1);
    auto next = std::dynamic_pointer_cast<NewsWebViewController>(stack->topViewController());
    ASSERT_TRUE(next);
    EXPECT_EQ(next->webView()->url(), app.server().url("/ui/Page/Topic.html?Token=T-1"));
}
