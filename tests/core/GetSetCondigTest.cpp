/*
 * Tests GetSetCondig, which hands web pages the session through a SetConfig script and checks the
 * login token with the server. The fixture launches the app harness and marks the shared
 * CommonInstance as logged in with token T-1. It also stores that token and a user name in user
 * defaults, and gives the bridge the top screen to show prompts from. scriptsFor loads a page and
 * returns the scripts the bridge evaluated in it, so a test can see whether that page got the
 * session. The token-check tests set the server's reply, then read back the session, the stored
 * token and any alert shown.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/CommonInstance.h"
#include "core/GetSetCondig.h"
#include "core/LoginViewController.h"
#include "core/SessionTokenUrl.h"
#include "devserver/DevServer.h"
#include "platform/device/Keychain.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/testing/Wait.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/WebPages.h"
#include "platform/ui/WebView.h"
#include "tests/support/AppHarness.h"
#include "tests/support/LaunchSupport.h"

namespace {

// The path the token check requests; tests set its reply and count the requests made to it.
constexpr const char* kCheckPath = "/api/User/GetUserinfoByToken";

class GetSetCondigTest : public ::testing::Test {
protected:
    // Sets the session, the stored defaults and the bridge's screen before each test, so every
    // case starts logged in with T-1.
    void SetUp() override
    {
        app.launch();
        auto& common = CommonInstance::instance();
        common.isLogin = true;
        common.userBean.loginToken = "T-1";
        platform::UserDefaults::standard().setString("loginToken", "T-1");
        platform::UserDefaults::standard().setString("UserName", "13800138000");
        bridge->setCondigVC = app.ui().topScreen();
    }

    // The scripts a page at `url` was given once loaded and handed the session.
    std::vector<std::string> scriptsFor(const std::string& url)
    {
        // Registers an empty page for the URL so the load completes without real content.
        platform::WebPages::set(url, platform::WebPage{});
        auto webView = std::make_shared<platform::WebView>();
        webView->loadRequest(url);
        // Waits for the load to finish before calling the bridge, which decides from the loaded
        // page.
        EXPECT_TRUE(platform::testing::waitFor([&] { return !webView->isLoading(); }));
        bridge->getSetConfigData(*webView);
        return webView->evaluatedScripts();
    }

    AppHarness app;
    std::shared_ptr<GetSetCondig> bridge = std::make_shared<GetSetCondig>();
};

} // namespace

// setConfigScript escapes quotes, backslashes and line breaks, so each value stays inside its one
// string argument. In the third case the embedded quote is escaped and cannot end the string
// early. Empty and non-ASCII values pass through as they are.
TEST(GetSetCondigScriptTest, EveryValueStaysInsideItsScriptString)
{
    struct Case {
        const char* name;
        const char* token;
        const char* device;
        const char* script;
    };
    const Case cases[] = {
        {"13800138000", "T-1", "D-1", R"(SetConfig("13800138000","T-1","D-1"))"},
        {"", "", "D-1", R"(SetConfig("","","D-1"))"},
        {R"(a"),alert(1),(")", "T", "D", R"(SetConfig("a\"),alert(1),(\"","T","D"))"},
        {"back\\slash", "line\nend", "cr\r", R"(SetConfig("back\\slash","line\nend","cr\r"))"},
        {"林小川", "T", "D", R"(SetConfig("林小川","T","D"))"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        EXPECT_EQ(GetSetCondig::setConfigScript(c.name, c.token, c.device), c.script);
    }
}

TEST_F(GetSetCondigTest, OnlyTheOutletsPagesAreHandedTheSessionWithOneDeviceId)
{
    // Removing the stored id makes the first call below create one.
    platform::Keychain::remove("deviceToken", "deviceToken");
    std::string page = app.server().url("/ui/Article/Detail.html?Id=1");
    auto scripts = scriptsFor(page);
    ASSERT_EQ(scripts.size(), 1u);
    // The first call makes the device id; every later one and the device
    // registration use that same id.
    auto id = platform::Keychain::password("deviceToken", "deviceToken");
    ASSERT_TRUE(id && !id->empty());
    EXPECT_EQ(scripts[0], "SetConfig(\"13800138000\",\"T-1\",\"" + *id + "\")");
    // Loading the same page again gives the same script, so the stored id is reused.
    EXPECT_EQ(scriptsFor(page), scripts);

    // Pages on other hosts get no script at all.
    EXPECT_TRUE(scriptsFor("http://example.com/page.html").empty());
    EXPECT_TRUE(scriptsFor("http://app.quelmora.local.example.com/x").empty());
}

TEST_F(GetSetCondigTest, APageRedirectedOffTheOutletIsTakenForThePageItCameFrom)
{
    // A second server on another loopback address plays the other host.
    devserver::DevServer other;
    other.start("127.0.0.2");
    other.setReply("/landing", 200, R"(<html><head><title>别处</title></head><body><a href="next.html">下一页</a></body></html>)",
                   "text/html; charset=utf-8");
    // The outlet page answers with a 302 that points at the other host's landing page.
    app.server().redirect("/ui/Article/Moved.html", other.url("/landing"), 302, true);

    auto webView = std::make_shared<platform::WebView>();
    // appendingToken adds the session token as a Token query parameter; the outlet receives it as
    // T-1 below.
    webView->loadRequest(SessionTokenUrl::appendingToken(app.server().url("/ui/Article/Moved.html?Id=1")));
    ASSERT_TRUE(platform::testing::waitFor([&] { return !webView->isLoading(); }));
    EXPECT_EQ(app.server().requestsTo("/ui/Article/Moved.html").at(0).queryValue("Token"), "T-1");

    // The other host's page shows under its own address, without the token,
    // is not handed the session, and its links lead from where it came from.
    EXPECT_EQ(webView->page().title, "别处");
    // The Id=1 query from the original address carries across the redirect.
    EXPECT_EQ(webView->url(), other.url("/landing?Id=1"));
    auto landed = other.requestsTo("/landing");
    ASSERT_EQ(landed.size(), 1u);
    EXPECT_FALSE(landed[0].queryValue("Token"));
    bridge->getSetConfigData(*webView);
    EXPECT_TRUE(webView->evaluatedScripts().empty());
    webView->tapLink("next.html");
    // The relative link resolves against the other host's address.
    EXPECT_EQ(webView->url(), other.url("/next.html"));
    other.stop();
}

TEST_F(GetSetCondigTest, TheTokenCheckSetsTheSessionFromTheServersAnswer)
{
    struct Case {
        const char* body;
        bool isLogin;
        const char* token;
        const char* prompt; // the prompt's message, or "" for none
    };
    // Code 0, sent as a number or as text, is accepted, and a non-empty Token replaces the
    // session's. Codes 40001 and 49999 end the session and prompt with the server's message, while
    // 10001 and 50000 end it with no prompt. A missing or unreadable code, an array or non-JSON
    // also end it silently. In every case the stored loginToken stays T-1.
    const Case cases[] = {
        {R"({"Code":0,"Message":"","Token":"T-2"})", true, "T-2", ""},
        {R"({"Code":"0","Token":"T-3"})", true, "T-3", ""},
        // A good check that names no token keeps the one the session has.
        {R"({"Code":0,"Token":""})", true, "T-1", ""},
        {R"({"Code":0})", true, "T-1", ""},
        {R"({"Code":40001,"Message":"账号已过期"})", false, "T-1", "账号已过期"},
        {R"({"Code":"49999","Message":"请重新登录"})", false, "T-1", "请重新登录"},
        {R"({"Code":10001,"Message":"错误"})", false, "T-1", ""},
        {R"({"Code":50000})", false, "T-1", ""},
        {R"({"Message":"ok","Token":"T-9"})", false, "T-1", ""},
        {R"({"Code":"0k","Token":"T-9"})", false, "T-1", ""},
        {R"([{"Code":0,"Token":"T-9"}])", false, "T-1", ""},
        {"<html>", false, "T-1", ""},
        {"", false, "T-1", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        auto& common = CommonInstance::instance();
        // Restores the session on each pass, since the previous case may have logged out.
        common.isLogin = true;
        common.userBean.loginToken = "T-1";
        // Clears recorded requests so the count below covers only this case's check.
        app.server().clearRequests();
        app.server().setReply(kCheckPath, 200, c.body);
        bridge->getUserinfoRequestData();
        auto requests = app.server().requestsTo(kCheckPath);
        ASSERT_EQ(requests.size(), 1u);
        // The check sends the session's current token.
        EXPECT_EQ(requests[0].queryValue("Token"), "T-1");
        EXPECT_EQ(common.isLogin, c.isLogin);
        EXPECT_EQ(common.userBean.loginToken, c.token);
        EXPECT_EQ(LaunchSupport::stored("loginToken"), "T-1");
        auto alert = app.ui().alert();
        EXPECT_EQ(alert ? alert->message() : "", c.prompt);
        if (alert) {
            // Cancels the prompt so the next case starts with no alert showing.
            ASSERT_TRUE(app.ui().answerAlert("取消"));
        }
    }

    // With the server stopped, the check gets no reply; it ends the session and shows a fixed
    // prompt instead of a server message.
    app.stopServer();
    bridge->getUserinfoRequestData();
    EXPECT_FALSE(CommonInstance::instance().isLogin);
    auto alert = app.ui().alert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->message(), "账号已在其他设备登陆，请重新登陆");
}

TEST(GetSetCondigPromptTest, TheAnswerDependsOnLoginFirstMode)
{
    struct Case {
        bool loginFirst;
        const char* button;
        const char* pushed;  // the tag of the pushed login screen, or nullptr for none
        bool loginIsRoot;
    };
    // In normal mode, confirming pushes a login screen with an empty tag and cancelling pushes
    // nothing. In login-first mode, confirming pushes one tagged againLogin, and cancelling makes
    // the login screen the app's root instead.
    const Case cases[] = {
        {false, "确认", "", false},
        {false, "取消", nullptr, false},
        {true, "确认", "againLogin", false},
        {true, "取消", nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.loginFirst ? "login-first " : "") + c.button);
        AppHarness app;
        app.launch();
        // isLoginFirst is text, "1" or "0", not a bool.
        CommonInstance::instance().isLoginFirst = c.loginFirst ? "1" : "0";
        auto screen = app.ui().topScreen();
        auto stack = screen->navigationController();
        ASSERT_TRUE(stack);
        auto bridge = std::make_shared<GetSetCondig>();
        bridge->setCondigVC = screen;
        app.server().setReply(kCheckPath, 200, R"({"Code":40001,"Message":"请重新登录"})");
        bridge->getUserinfoRequestData();
        ASSERT_TRUE(app.ui().answerAlert(c.button));
        // Gives the UI time to act on the answer before the navigation stack is read.
        app.ui().wait(1);
        auto top = std::dynamic_pointer_cast<LoginViewController>(stack->topViewController());
        EXPECT_EQ(top != nullptr, c.pushed != nullptr);
        if (top && c.pushed) {
            EXPECT_EQ(top->pushTag, c.pushed);
        }
        EXPECT_EQ(LaunchSupport::rootClass(app) == "NavigationController/LoginViewController", c.loginIsRoot);
    }
}
