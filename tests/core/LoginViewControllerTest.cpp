/*
 * Drives the login screen through an AppHarness the way a user would: it pushes a
 * LoginViewController on the selected tab's navigation stack, types into both fields, taps the
 * login image and waits for the request to the harness server. Checks cover the form's layout and
 * focus, refusal of empty fields, the posted form, what a good reply writes to CommonInstance,
 * user defaults and the keychain password item, the session notifications in order, and how the
 * screen leaves depending on isLoginFirst and pushTag. Refused, unreadable or missing replies must
 * leave the session unstored and the screen where it was.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/BaseTabBarController.h"
#include "core/CommonInstance.h"
#include "core/LoginPasswordItem.h"
#include "core/LoginViewController.h"
#include "core/RQAppDelegate.h"
#include "core/StringUtils.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/testing/Wait.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Transition.h"
#include "platform/ui/Window.h"
#include "tests/support/AppHarness.h"
#include "tests/support/LaunchSupport.h"
#include "user/CacheUserInfo.h"

namespace {

// Login endpoint on the harness server; each test sets its reply before logging in.
constexpr const char* kLoginPath = "/api/Auth/CheckUserPWD";
// Code 0 is the success; Data feeds userBean and the YZ_ keys, so ID "42" given as text still
// reads as userId 42 and Sex becomes YZ_gender.
constexpr const char* kGoodReply =
    R"({"Code":0,"Message":"登录成功","Token":"T-42","Data":{"ID":"42","User_Name":"林小川","Sex":1,)"
    R"("ImageUrl":"http://img.test/a.png","Phone":"13800138000"}})";

// Order matters: SessionNotes records names in arrival order and tests compare the whole list, and
// voteloginSuccess, the second entry, is expected only for the votelogin tag.
const std::vector<std::string> kSessionNotes = {"YZ_loginSuccessUpdataUser", "voteloginSuccess",
                                                "loginSuccessUpdataUser", "refreshSubmitOrders"};

// Null when the root is not a tab controller or the selected tab is not a navigation stack;
// callers use the result unchecked, so they call it only while the tab frame is the root.
std::shared_ptr<platform::NavigationController> selectedStack(const AppHarness& app)
{
    auto tabs = std::dynamic_pointer_cast<platform::TabBarController>(app.window()->rootViewController());
    return tabs ? std::dynamic_pointer_cast<platform::NavigationController>(tabs->selectedViewController()) : nullptr;
}

// Waits one transition so the screen has appeared and taken focus before anything is typed.
std::shared_ptr<LoginViewController> pushLogin(AppHarness& app, const std::string& tag)
{
    auto login = std::make_shared<LoginViewController>();
    login->pushTag = tag;
    selectedStack(app)->pushViewController(login, true);
    app.ui().wait(platform::Transition::kDuration);
    return login;
}

// Fills both fields as a user would and taps the login button.
void logIn(AppHarness& app, const std::string& name, const std::string& password)
{
    // Each tap finds its view by placeholder or image name; type goes to whichever field the tap
    // focused.
    auto& ui = app.ui();
    ASSERT_TRUE(ui.tap("请输入用户名"));
    ui.type(name);
    ASSERT_TRUE(ui.tap("请输入密码"));
    ui.type(password);
    ASSERT_TRUE(ui.tap("logInImg"));
    // Reached also when nothing is sent; a timeout here ends only this helper, not the calling
    // test.
    ASSERT_TRUE(platform::testing::waitForRequests());
}

// Records the session notifications in the order they come.
class SessionNotes {
public:
    // The callbacks capture this, so an instance is made right before the login it watches and
    // must outlive it; tokens_ keeps the observers registered.
    SessionNotes()
    {
        for (const auto& name : kSessionNotes)
            tokens_.push_back(platform::NotificationCenter::defaultCenter().addObserver(
                name, [this, name](const platform::Notification&) { posted.push_back(name); }));
    }
    std::vector<std::string> posted;

private:
    std::vector<platform::ObserverToken> tokens_;
};

} // namespace

TEST(LoginViewControllerTest, ScreenShowsTheFormWithTheFocusOnTheUserName)
{
    AppHarness app;
    app.launch();
    pushLogin(app, "");
    auto& ui = app.ui();
    EXPECT_EQ(ui.navigationStack(), (std::vector<std::string>{"MainClassViewController", "LoginViewController"}));
    for (const char* text : {"用户名:", "密    码:", "忘记密码?", "registerImg", "logInImg", "iphoneImg", "PassWordImg"})
        EXPECT_TRUE(ui.shows(text)) << text;
    auto name = ui.find("请输入用户名");
    ASSERT_TRUE(name);
    EXPECT_TRUE(name->isFirstResponder());
    // Frames are fixed numbers, so any change to the layout code shows up here.
    EXPECT_EQ(name->frame(), (platform::Rect{88, 11, 255, 30}));
    // The dump must show the password placeholder followed by the secure flag, so the password
    // field hides what is typed.
    EXPECT_NE(ui.dump().find("placeholder=\"请输入密码\" secure"), std::string::npos) << ui.dump();
    EXPECT_EQ(ui.find("logInImg")->frame(), (platform::Rect{240, 200, 125, 30}));
}

TEST(LoginViewControllerTest, EmptyFieldsAreRefusedAndTypedTextIsSentAsTyped)
{
    struct Case {
        const char* name;
        const char* password;
        bool sent;
    };
    // Text of only spaces or line breaks counts as empty, yet text with content is sent untrimmed:
    // the last case posts " 13800138000 " as Uid and the MD5 of " pw ".
    const Case cases[] = {
        {"", "secret", false},
        {"  ", "secret", false},
        {"13800138000", " \n ", false},
        {" 13800138000 ", " pw ", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("[") + c.name + "][" + c.password + "]");
        // A fresh harness per case so requests and alerts do not carry over.
        AppHarness app;
        // A refusal reply, so the sent case ends without a session.
        app.server().setReply(kLoginPath, 200, R"({"Code":10001,"Message":"用户名或密码错误"})");
        app.launch();
        pushLogin(app, "");
        logIn(app, c.name, c.password);

        auto requests = app.server().requestsTo(kLoginPath);
        ASSERT_EQ(requests.size(), c.sent ? 1u : 0u);
        if (!c.sent) {
            auto alert = app.ui().alert();
            ASSERT_TRUE(alert);
            EXPECT_EQ(alert->title(), "提示");
            EXPECT_EQ(alert->message(), "输入框不能为空");
            EXPECT_EQ(alert->buttonTitles(), std::vector<std::string>{"确定"});
            EXPECT_TRUE(app.ui().answerAlert("确定"));
            continue;
        }
        EXPECT_EQ(requests[0].method, "POST");
        // Compared as a whole: DeviceKey is empty with no UUID stored, NewsPaperGroupId is 1, and
        // any extra field fails.
        const devserver::RecordedRequest::Pairs fields = {
            {"Uid", c.name}, {"Pwd", StringUtils::md5(c.password)}, {"DeviceKey", ""}, {"NewsPaperGroupId", "1"}};
        EXPECT_EQ(requests[0].formFields, fields);
    }
}

TEST(LoginViewControllerTest, RequestSendsTheRegisteredDeviceKey)
{
    AppHarness app;
    app.launch();
    // Stored after launch and before the login, so the key is read when the request is built.
    platform::UserDefaults::standard().setString("UUID", "DEVICE-1");
    pushLogin(app, "");
    logIn(app, "13800138000", "quelmora1");
    auto requests = app.server().requestsTo(kLoginPath);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].formValue("DeviceKey"), "DEVICE-1");
    // The 32-character upper-case hex digest that StringUtils::md5 gives for the typed password.
    EXPECT_EQ(requests[0].formValue("Pwd"), "183970DD1CEFA6CE2FBC4DDF3235B4E6");
}

TEST(LoginViewControllerTest, GoodLoginKeepsTheSessionEverywhereAndTellsTheApp)
{
    // Run with and without the votelogin tag to check the extra notification.
    for (const std::string tag : {"", "votelogin"}) {
        SCOPED_TRACE(tag);
        AppHarness app;
        app.server().setReply(kLoginPath, 200, kGoodReply);
        app.launch();
        auto& common = CommonInstance::instance();
        // Address kept to check below that userBean is filled in place, not swapped for another
        // object.
        UserBean* user = &common.userBean;
        pushLogin(app, tag);
        SessionNotes notes;
        // The leading space is kept: UserName is stored exactly as typed.
        logIn(app, " 13800138000", "quelmora1");

        EXPECT_TRUE(common.isLogin);
        EXPECT_EQ(&common.userBean, user);
        EXPECT_EQ(common.userBean.userId, 42);
        EXPECT_EQ(common.userBean.user_name, "林小川");
        EXPECT_EQ(common.userBean.loginToken, "T-42");

        // The session goes to plain keys and to the YZ_ keys; Pwd must stay absent so no password
        // lands in user defaults.
        const std::vector<std::pair<std::string, std::string>> stored = {
            {"loginToken", "T-42"},      {"UserName", " 13800138000"},     {"autoLogin", "autoLogin_true"},
            {"YZUserLogined", "true"},   {"YZ_bid", "42"},                 {"YZ_gender", "1"},
            {"YZ_name", "林小川"},       {"YZ_nickName", "林小川"},        {"YZ_avatar", "http://img.test/a.png"},
            {"YZ_telephone", "13800138000"}, {"YZ_isLogined", "YES"},      {"Pwd", "<absent>"},
        };
        for (const auto& [key, value] : stored)
            EXPECT_EQ(LaunchSupport::stored(key), value) << key;
        // The keychain keeps only what the server received, never the typed password.
        EXPECT_EQ(LoginPasswordItem::password(), StringUtils::md5("quelmora1"));

        std::vector<std::string> expected = kSessionNotes;
        if (tag.empty())
            expected.erase(expected.begin() + 1);
        EXPECT_EQ(notes.posted, expected);
        EXPECT_EQ(app.ui().toastText(), "登录成功");
        app.ui().wait(platform::Transition::kDuration);
        // After one transition the login screen has popped, leaving the tab's home screen.
        EXPECT_EQ(app.ui().navigationStack(), std::vector<std::string>{"MainClassViewController"});
    }
}

TEST(LoginViewControllerTest, SecondLoginOverwritesTheStoredSession)
{
    AppHarness app;
    app.server().setReply(kLoginPath, 200, kGoodReply);
    app.launch();
    pushLogin(app, "");
    logIn(app, "13800138000", "first");
    // Lets the first login's toast and pop finish before the screen is pushed again.
    app.ui().wait(1.5);
    // This reply gives ID as a number and leaves out the other Data fields; the numeric ID must
    // still read as userId.
    app.server().setReply(kLoginPath, 200, R"({"Code":0,"Message":"ok","Token":"T-7","Data":{"ID":7,"User_Name":"b"}})");
    pushLogin(app, "");
    logIn(app, "13900000000", "second");

    auto& user = CommonInstance::instance().userBean;
    EXPECT_EQ(user.userId, 7);
    EXPECT_EQ(user.loginToken, "T-7");
    EXPECT_EQ(LaunchSupport::stored("loginToken"), "T-7");
    EXPECT_EQ(LaunchSupport::stored("UserName"), "13900000000");
    // The keychain item now holds the second password's digest, so a second login replaces the
    // first rather than keeping it.
    EXPECT_EQ(LoginPasswordItem::password(), StringUtils::md5("second"));
}

TEST(LoginViewControllerTest, RefusedOrUnreadableRepliesStoreNothing)
{
    struct Case {
        const char* name;
        std::string reply;
        const char* toast;
    };
    // Only integer 0 is success. "10002" as text is a refusal whose Message is shown, and even
    // refusals carrying Token and Data store nothing; a missing, null, wordy, empty or fractional
    // code, or an array reply, gives the generic toast 系统错误.
    const Case cases[] = {
        {"refused", R"({"Code":10001,"Message":"用户名或密码错误","Token":"T","Data":{"ID":1}})", "用户名或密码错误"},
        {"refused as text", R"({"Code":"10002","Message":"账号已停用"})", "账号已停用"},
        // An answer that is no reply of the server is taken as none came.
        {"not JSON", "<html>502 Bad Gateway</html>", ""},
        {"empty body", "", ""},
        {"no code", R"({"Message":"ok","Token":"T","Data":{"ID":1}})", "系统错误"},
        {"null code", R"({"Code":null,"Token":"T","Data":{"ID":1}})", "系统错误"},
        // Texts and fractions that are no code would read as 0.
        {"a word", R"({"Code":"error","Token":"T","Data":{"ID":1}})", "系统错误"},
        {"an empty text", R"({"Code":"","Token":"T","Data":{"ID":1}})", "系统错误"},
        {"a fraction", R"({"Code":0.7,"Token":"T","Data":{"ID":1}})", "系统错误"},
        {"OK", R"({"Code":"OK","Token":"T","Data":{"ID":1}})", "系统错误"},
        {"an array", R"([{"Code":0,"Token":"T"}])", "系统错误"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppHarness app;
        app.server().setReply(kLoginPath, 200, c.reply);
        app.launch();
        pushLogin(app, "");
        SessionNotes notes;
        logIn(app, "13800138000", "quelmora1");

        EXPECT_EQ(app.ui().toastText(), c.toast);
        EXPECT_FALSE(CommonInstance::instance().isLogin);
        EXPECT_EQ(CommonInstance::instance().userBean.loginToken, "");
        for (const char* key : {"loginToken", "UserName", "autoLogin", "YZUserLogined"})
            EXPECT_EQ(LaunchSupport::stored(key), "<absent>") << key;
        EXPECT_FALSE(LoginPasswordItem::password());
        EXPECT_TRUE(notes.posted.empty());
        app.ui().wait(platform::Transition::kDuration);
        EXPECT_EQ(app.ui().navigationStack(), (std::vector<std::string>{"MainClassViewController", "LoginViewController"}));
        // The typed name stays in its field so the user can try again.
        EXPECT_EQ(app.ui().find("请输入用户名")->dumpText(), "13800138000");
    }
}

TEST(LoginViewControllerTest, NoReplyOnlyClosesTheProgress)
{
    AppHarness app;
    app.launch();
    // The server drops the connection, so no reply comes at all.
    app.server().closeConnection(kLoginPath);
    pushLogin(app, "");
    logIn(app, "13800138000", "quelmora1");
    app.ui().wait(1.0);
    // After a second the progress overlay is gone and nothing else has changed.
    EXPECT_EQ(app.ui().overlayText(), "");
    EXPECT_FALSE(CommonInstance::instance().isLogin);
    EXPECT_EQ(LaunchSupport::stored("autoLogin"), "<absent>");
    EXPECT_EQ(app.ui().navigationStack(), (std::vector<std::string>{"MainClassViewController", "LoginViewController"}));
}

TEST(LoginViewControllerTest, GoodLoginLeavesAsTheModeAndTagSay)
{
    enum class Opened { Pushed, StackRoot, Presented };
    struct Case {
        const char* name;
        bool loginFirst;
        const char* tag;
        Opened opened;
        const char* root; // the window's root afterwards
        std::vector<std::string> stack; // the selected tab's stack afterwards
    };
    const std::vector<std::string> home = {"MainClassViewController"};
    // Every case ends on a tab frame with the home stack. In login-first mode any tag but
    // againLogin replaces the window's root, so votelogin and RootView get a new tab frame, while
    // againLogin pops and keeps the old one; a presented login is dismissed.
    const Case cases[] = {
        {"pushed", false, "", Opened::Pushed, "BaseTabBarController", home},
        {"pushed, againLogin", false, "againLogin", Opened::Pushed, "BaseTabBarController", home},
        {"presented", false, "", Opened::Presented, "BaseTabBarController", home},
        {"login-first, againLogin", true, "againLogin", Opened::Pushed, "BaseTabBarController", home},
        {"login-first, pushed without tag", true, "", Opened::Pushed, "BaseTabBarController", home},
        {"login-first, votelogin", true, "votelogin", Opened::Pushed, "BaseTabBarController", home},
        {"login-first, root", true, "", Opened::StackRoot, "BaseTabBarController", home},
        {"login-first, RootView", true, "RootView", Opened::StackRoot, "BaseTabBarController", home},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppHarness app;
        app.server().setReply(kLoginPath, 200, kGoodReply);
        app.launch();
        std::shared_ptr<platform::ViewController> tabs = app.window()->rootViewController();
        // isLoginFirst is text, "1" or "0", set after launch so the launch itself runs in the
        // usual mode.
        CommonInstance::instance().isLoginFirst = c.loginFirst ? "1" : "0";
        auto login = std::make_shared<LoginViewController>();
        login->pushTag = c.tag;
        // Three ways in: pushed on the selected tab's stack, presented over the tab frame, or made
        // the root of a new stack in the window, where there is nothing to pop and only replacing
        // the root returns to the tabs.
        if (c.opened == Opened::Pushed)
            selectedStack(app)->pushViewController(login, false);
        else if (c.opened == Opened::Presented)
            tabs->presentViewController(login, false);
        else
            app.window()->setRootViewController(std::make_shared<platform::NavigationController>(login));
        app.ui().wait(platform::Transition::kDuration);
        logIn(app, "13800138000", "quelmora1");
        app.ui().wait(platform::Transition::kDuration);

        EXPECT_EQ(LaunchSupport::rootClass(app), c.root);
        // Popping keeps the tab frame; replacing the root makes a new one.
        bool replaced = c.loginFirst && std::string(c.tag) != "againLogin";
        // tabs is the frame from before the login, so a changed root means a new one was made.
        EXPECT_EQ(app.window()->rootViewController() != tabs, replaced);
        EXPECT_FALSE(tabs->presentedViewController());
        EXPECT_EQ(app.ui().navigationStack(), c.stack);
        EXPECT_EQ(app.ui().toastText(), "登录成功");
    }
}

TEST(LoginViewControllerTest, LoginFirstModeHidesTheBackButtonAndColoursTheBar)
{
    const platform::Color theme = platform::Color::rgb255(0x1a, 0x7f, 0xd4);
    for (bool loginFirst : {false, true}) {
        SCOPED_TRACE(loginFirst);
        AppHarness app;
        // Stored as six hex digits before launch; theme above is the same colour built from bytes.
        platform::UserDefaults::standard().setString("NewsPaperThemeColor", "1a7fd4");
        app.launch();
        CommonInstance::instance().isLoginFirst = loginFirst ? "1" : "0";
        auto stack = selectedStack(app);
        // The bar starts white, so the theme colour afterwards can only come from the login
        // screen, and only in login-first mode.
        stack->navigationBar()->setBarTintColor(platform::Color::white());
        auto login = pushLogin(app, loginFirst ? "againLogin" : "");

        EXPECT_EQ(stack->navigationBar()->barTintColor() == theme, loginFirst);
        const platform::NavigationItem& item = login->navigationItem();
        // Login-first mode hides the back button and adds no left button; otherwise a left button
        // is present.
        EXPECT_EQ(item.leftBarButtonItem() != nullptr, !loginFirst);
        EXPECT_EQ(item.hidesBackButton(), loginFirst);
    }
}
