/*
 * Drives BaseViewController and the MultiLogin helper through a real window, navigation stack and
 * app delegate. It checks how a reply code becomes a toast, a session-ending prompt or a login
 * screen, and how listed requests are cancelled when a screen is covered or destroyed. It also
 * checks how pages are reported, how the back button and title are built, and how publication and
 * live-report times become text. The fixture rebuilds the app and signs in before each case, and
 * TearDown resets CommonInstance and MessageTool so no toast or session reaches the next test. The
 * time tests use a separate fixture that pins the formatter's zone, and each case sets a virtual
 * clock.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "core/BaseViewController.h"
#include "core/CommonInstance.h"
#include "core/LoginViewController.h"
#include "core/MessageTool.h"
#include "core/MultiLogin.h"
#include "core/RQAppDelegate.h"
#include "core/ReloginPrompt.h"
#include "platform/clients/ClientEvents.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/net/FormRequest.h"
#include "tests/server/ServerTest.h"
#include "platform/testing/UiDriver.h"
#include "platform/testing/Wait.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Device.h"
#include "platform/ui/Hud.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Transition.h"
#include "platform/ui/Window.h"

namespace {

class HomeScreen : public BaseViewController {
public:
    // The page-report test expects this name, which shows that reports use the override of the
    // most derived class.
    std::string className() const override { return "HomeScreen"; }
};

// The app's window with a navigation stack on a base screen, the app delegate
// owning the window as at run time, and a signed-in session.
class BaseScreenTest : public platform::testing::ServerTest {
protected:
    void SetUp() override
    {
        ServerTest::SetUp();
        freshApp();
    }
    void TearDown() override
    {
        // Toasts and the session state are process-wide, so they are reset here before the server
        // fixture ends.
        MessageTool::reset();
        CommonInstance::reset();
        ServerTest::TearDown();
    }

    // Replaces the app of an earlier case: its window goes, the shared state starts over.
    void freshApp()
    {
        // The earlier app's window is hidden so that only the new window is shown as key.
        if (app)
            app->window->setHidden(true);
        CommonInstance::reset();
        app = std::make_shared<RQAppDelegate>();
        platform::Application::shared().setDelegate(app);
        app->window = std::make_shared<platform::Window>(platform::Device::screenBounds());
        home = std::make_shared<HomeScreen>();
        stack = std::make_shared<platform::NavigationController>(home);
        app->window->setRootViewController(stack);
        app->window->makeKeyAndVisible();
        // Every case starts signed in, because the session-ending prompt clears isLogin and the
        // token.
        signIn();
    }

    static void signIn()
    {
        auto& common = CommonInstance::instance();
        common.isLogin = true;
        common.userBean.loginToken = "token-1";
    }
    // isLoginFirst is a text flag, "1" or "0". The prompt-answer cases show that it decides
    // whether answering the relogin prompt replaces the root or pushes a login screen.
    static void setLoginFirst(bool on) { CommonInstance::instance().isLoginFirst = on ? "1" : "0"; }

    // Compared with stack to tell whether an answer swapped the window's root for a new stack.
    std::shared_ptr<platform::ViewController> root() const { return app->window->rootViewController(); }

    std::shared_ptr<RQAppDelegate> app;
    std::shared_ptr<HomeScreen> home;
    std::shared_ptr<platform::NavigationController> stack;
    platform::testing::UiDriver ui;
};

// Flattens the recorded "analytics" events into "call name" strings, such as "beginPage" followed
// by the name argument, with an empty name when the event has none.
std::vector<std::string> pageEvents()
{
    std::vector<std::string> out;
    for (const auto& event : platform::ClientEvents::shared().of("analytics"))
        out.push_back(event.call + " " + event.args.value("name", ""));
    return out;
}

} // namespace

TEST_F(BaseScreenTest, ReplyCodeIsReadByItsIntegerValueAndToastsOrEndsTheSession)
{
    // None means no toast and no alert. Toast means the message as a toast with the session kept.
    // Prompt means a relogin alert with the session cleared.
    enum class Reaction { None, Toast, Prompt };
    struct Case {
        nlohmann::json code;
        Reaction reaction;
    };
    // By these rows a code counts by its integer value, taken from a JSON number or a digit-only
    // string. Codes 10000 to 19999 toast and 40000 to 49999 prompt. Other values, null, fractional
    // numbers and strings with non-digits do nothing, so "40001x" and 40000.5 stay silent.
    const Case cases[] = {
        {0, Reaction::None},           {9999, Reaction::None},     {10000, Reaction::Toast},
        {19999, Reaction::Toast},      {"10005", Reaction::Toast}, {20000, Reaction::None},
        {40000, Reaction::Prompt},     {49999, Reaction::Prompt},  {"40001", Reaction::Prompt},
        {50000, Reaction::None},       {nullptr, Reaction::None},  {"abc", Reaction::None},
        {"40001x", Reaction::None},    {40000.5, Reaction::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code.dump());
        // The previous row may have cleared the session, so each row signs in again before the
        // call.
        signIn();
        home->CodeEncipherChoice(c.code, "登录已失效");

        auto alert = ui.alert();
        const auto& common = CommonInstance::instance();
        EXPECT_EQ(ui.toastText(), c.reaction == Reaction::Toast ? "登录已失效" : "");
        EXPECT_EQ(static_cast<bool>(alert), c.reaction == Reaction::Prompt);
        EXPECT_EQ(common.isLogin, c.reaction != Reaction::Prompt);
        EXPECT_EQ(common.userBean.loginToken, c.reaction == Reaction::Prompt ? "" : "token-1");
        if (alert) {
            EXPECT_EQ(alert->title(), "提示");
            EXPECT_EQ(alert->message(), "登录已失效");
            EXPECT_EQ(alert->buttonTitles(), (std::vector<std::string>{"取消", "确认"}));
            EXPECT_EQ(alert->cancelButtonIndex(), 0);
            EXPECT_EQ(alert->tag(), BaseViewController::kReloginPromptTag);
            // Index 0 answers cancel. With isLoginFirst at its fresh "0" this opens nothing, which
            // the stack-size check below relies on.
            alert->dismissWithClickedButtonIndex(0, false);
        }
        // One second plus the HUD fade lets this row's toast go before the next row reads
        // toastText.
        ui.wait(1.0 + platform::Hud::kFadeDuration);
        // No row may push a screen: both a toast and a cancelled prompt leave the base screen
        // alone.
        EXPECT_EQ(stack->viewControllers().size(), 1u);
    }
}

TEST_F(BaseScreenTest, PromptAnswerOpensTheLoginScreenAsTheModeAsksFromTheBaseScreenAndFromMultiLogin)
{
    struct Case {
        bool loginFirst;
        const char* button;
        bool rootReplaced;                 // the window's root is a new stack on a login screen
        std::vector<std::string> stack;    // the navigation stack shown afterwards
        const char* loginTag;              // the pushTag of the login screen on top, if any
        bool commitOrderFlagCleared;
    };
    // With login-first on, cancel replaces the root with a new stack holding only the login
    // screen, and confirm pushes a login screen tagged "againLogin". With it off, confirm pushes
    // an untagged login screen and cancel opens nothing. Only confirm clears isFromCommitOrder.
    const Case cases[] = {
        {true, "取消", true, {"LoginViewController"}, "", false},
        {true, "确认", false, {"HomeScreen", "LoginViewController"}, "againLogin", true},
        {false, "确认", false, {"HomeScreen", "LoginViewController"}, "", true},
        {false, "取消", false, {"HomeScreen"}, nullptr, false},
    };
    for (bool fromMultiLogin : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(fromMultiLogin ? "MultiLogin " : "base screen ") +
                         (c.loginFirst ? "login-first " : "") + c.button);
            // Each row gets a fresh app, since a row can replace the window's root while the next
            // row compares against a stack it owns.
            freshApp();
            setLoginFirst(c.loginFirst);
            auto multi = MultiLogin::standardMultiLoginHelper();
            if (fromMultiLogin) {
                multi->currentVC = home;
                multi->isFromCommitOrder = true;
                // The one-argument call still shows the other-device message, as the next check
                // asserts.
                multi->judgeIsMultiLoginWithCode("40000");
                ASSERT_TRUE(ui.alert());
                EXPECT_EQ(ui.alert()->message(), ReloginPrompt::kOtherDeviceMessage);
            } else {
                home->CodeEncipherChoice(40000, "登录已失效");
            }
            ASSERT_TRUE(ui.answerAlert(c.button));
            // Waits out the push or the root change before the stack is read.
            ui.wait(platform::Transition::kDuration);

            EXPECT_EQ(root() != stack, c.rootReplaced);
            EXPECT_EQ(ui.navigationStack(), c.stack);
            auto login = std::dynamic_pointer_cast<LoginViewController>(ui.topScreen());
            // A null loginTag marks the row where no login screen may be on top.
            EXPECT_EQ(static_cast<bool>(login), c.loginTag != nullptr);
            if (login && c.loginTag) {
                EXPECT_EQ(login->pushTag, c.loginTag);
            }
            if (fromMultiLogin) {
                EXPECT_EQ(multi->isFromCommitOrder, !c.commitOrderFlagCleared);
            }
        }
    }
}

TEST_F(BaseScreenTest, MultiLoginPromptsOnlyForCodesBeginningWithFour)
{
    struct Case {
        const char* code;
        bool prompt;
    };
    // Only rows made of digits and led by 4 prompt here: "4xy" has letters, "14" starts with 1,
    // and "" has no first character.
    const Case cases[] = {{"40000", true}, {"4", true}, {"4xy", false}, {"14", false}, {"0", false}, {"", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        // The message argument is never shown in these rows; each alert carries
        // kOtherDeviceMessage instead.
        MultiLogin::standardMultiLoginHelper()->judgeIsMultiLoginWithCode(c.code, "不显示");
        auto alert = ui.alert();
        EXPECT_EQ(static_cast<bool>(alert), c.prompt);
        if (alert) {
            EXPECT_EQ(alert->message(), ReloginPrompt::kOtherDeviceMessage);
            alert->dismissWithClickedButtonIndex(0, false);
        }
    }
}

TEST_F(BaseScreenTest, WholeReplyCheckAnswersByTheCodesFirstCharacter)
{
    struct Case {
        const char* code;
        const char* result;
        const char* alertMessage; // nullptr: no alert
    };
    // The returned text is the code's class. It is "4" for 40001 with the other-device alert and
    // "1" for 10002 with the passed message. It is "0" for "0" and "00" with no alert. Everything
    // else gives "-1", including "012", which begins with 0 but is not all zeros, and "20000".
    const Case cases[] = {
        {"40001", "4", ReloginPrompt::kOtherDeviceMessage},
        {"10002", "1", "余额不足"},
        {"0", "0", nullptr},
        {"00", "0", nullptr},
        {"012", "-1", nullptr},
        {"20000", "-1", nullptr},
        {"", "-1", nullptr},
        {"0.5", "-1", nullptr},
        {"1x", "-1", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        auto multi = MultiLogin::standardMultiLoginHelper();
        EXPECT_EQ(multi->judgeIsNormalOfResponseDataWithCode(c.code, "余额不足"), c.result);
        auto alert = ui.alert();
        ASSERT_EQ(static_cast<bool>(alert), c.alertMessage != nullptr);
        if (alert) {
            EXPECT_EQ(alert->title(), "提示");
            EXPECT_EQ(alert->message(), c.alertMessage);
            EXPECT_EQ(alert->buttonTitles(), (std::vector<std::string>{"取消", "确认"}));
            alert->dismissWithClickedButtonIndex(0, false);
        }
    }

    // The message alert is answered like the session-ended prompt.
    setLoginFirst(false);
    auto multi = MultiLogin::standardMultiLoginHelper();
    multi->currentVC = home;
    // Code "1" raises the passed message. Answering confirm with login-first off pushes the login
    // screen, just as the session-ended prompt does.
    multi->judgeIsNormalOfResponseDataWithCode("1", "余额不足");
    ASSERT_TRUE(ui.answerAlert("确认"));
    ui.wait(platform::Transition::kDuration);
    EXPECT_EQ(ui.navigationStack(), (std::vector<std::string>{"HomeScreen", "LoginViewController"}));
}

TEST_F(BaseScreenTest, AnswerAfterTheScreenIsGoneOpensNothing)
{
    setLoginFirst(false);
    auto detail = std::make_shared<HomeScreen>();
    stack->pushViewController(detail, false);
    // Two alerts are raised for the detail screen: one by CodeEncipherChoice and one by MultiLogin
    // with currentVC set to it.
    detail->CodeEncipherChoice(40000, "登录已失效");
    auto multi = MultiLogin::standardMultiLoginHelper();
    multi->currentVC = detail;
    multi->judgeIsMultiLoginWithCode("40000");

    std::weak_ptr<HomeScreen> gone = detail;
    detail.reset();
    stack->popViewControllerAnimated(false);
    // Expiry proves that neither alert, the helper nor the stack keeps a strong reference to the
    // screen.
    ASSERT_TRUE(gone.expired());

    // Confirm with login-first off would push a login screen if the screen were alive. With it
    // gone, both answers leave the stack on the base screen.
    ASSERT_TRUE(ui.answerAlert("确认"));
    ASSERT_TRUE(ui.answerAlert("确认"));
    ui.wait(platform::Transition::kDuration);
    EXPECT_EQ(ui.navigationStack(), std::vector<std::string>{"HomeScreen"});
}

TEST_F(BaseScreenTest, ListedRequestsEndWhenTheScreenIsCoveredAndAreNotRestarted)
{
    // The 0.3 s delay keeps the request in flight while the screen is covered.
    server.setReply("/slow", 200, "{}");
    server.delay("/slow", 0.3);
    int callbacks = 0;
    auto request = platform::FormRequest::create(url("/slow"));
    // Either callback would count, and a cancelled request is expected to call neither.
    request->onFinished = [&](platform::FormRequest&) { ++callbacks; };
    request->onFailed = [&](platform::FormRequest&) { ++callbacks; };
    home->requestArray.push_back(request);
    request->startAsynchronous();

    // Pushing a screen over home makes home disappear, which cancels every request in its
    // requestArray before the animation ends.
    stack->pushViewController(std::make_shared<HomeScreen>(), true);
    EXPECT_TRUE(request->isCancelled());
    ASSERT_TRUE(platform::testing::waitForRequests());
    ui.wait(platform::Transition::kDuration);

    // Coming back does not restart the request: it stays listed and cancelled, and no callback
    // runs.
    stack->popViewControllerAnimated(false);
    ASSERT_TRUE(platform::testing::waitForRequests());
    EXPECT_EQ(callbacks, 0);
    EXPECT_EQ(home->requestArray.size(), 1u);
    EXPECT_TRUE(request->isCancelled());
}

TEST_F(BaseScreenTest, ListedRequestsEndWithTheScreen)
{
    server.setReply("/slow", 200, "{}");
    server.delay("/slow", 0.3);
    int callbacks = 0;
    auto request = platform::FormRequest::create(url("/slow"));
    request->onFinished = [&](platform::FormRequest&) { ++callbacks; };
    request->onFailed = [&](platform::FormRequest&) { ++callbacks; };

    // A screen that never showed never disappears: only its end cancels.
    auto screen = std::make_shared<HomeScreen>();
    screen->requestArray.push_back(request);
    request->startAsynchronous();
    // Dropping the last owner destroys the screen, and that alone cancels the request here.
    screen.reset();

    EXPECT_TRUE(request->isCancelled());
    ASSERT_TRUE(platform::testing::waitForRequests());
    EXPECT_EQ(callbacks, 0);
}

TEST_F(BaseScreenTest, PagesAreReportedUnderTheProductNameAndTheMostDerivedClassName)
{
    // Cleared so that only the events of this push and pop are compared.
    platform::ClientEvents::shared().clear();
    stack->pushViewController(std::make_shared<LoginViewController>(), true);
    ui.wait(platform::Transition::kDuration);
    stack->popViewControllerAnimated(true);
    ui.wait(platform::Transition::kDuration);

    // Each name is the same fixed prefix joined to className(). The covered screen ends its page
    // before the pushed one begins, and the pop reverses the order.
    EXPECT_EQ(pageEvents(), (std::vector<std::string>{"endPage 霁川HomeScreen", "beginPage 霁川LoginViewController",
                                                      "endPage 霁川LoginViewController", "beginPage 霁川HomeScreen"}));
}

TEST_F(BaseScreenTest, BackButtonPopsAndTheTitleIsTheWhiteBoldLabel)
{
    auto detail = std::make_shared<HomeScreen>();
    stack->pushViewController(detail, false);
    // Passing true asks for a back button, placed last in leftBarButtonItems after the spacer.
    detail->setBackTitle("详情", true);
    // The button follows the bar's edge spacer.
    ASSERT_FALSE(detail->navigationItem().leftBarButtonItems().empty());
    EXPECT_TRUE(ui.shows("详情"));

    auto back = detail->navigationItem().leftBarButtonItems().back()->customView;
    ASSERT_TRUE(back);
    EXPECT_EQ(back->frame().width, 41);
    EXPECT_EQ(back->frame().height, 29);
    ASSERT_TRUE(ui.tap(back));
    ui.wait(platform::Transition::kDuration);
    EXPECT_EQ(ui.navigationStack(), std::vector<std::string>{"HomeScreen"});

    auto titled = std::make_shared<HomeScreen>();
    stack->pushViewController(titled, false);
    // customTitleView sets a 200 by 44 label as the title view and adds no left item, so the
    // system back button stays visible.
    titled->customTitleView("标题");
    auto label = std::dynamic_pointer_cast<platform::Label>(titled->navigationItem().titleView());
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), "标题");
    EXPECT_EQ(label->frame(), (platform::Rect{0, 0, 200, 44}));
    EXPECT_FALSE(titled->navigationItem().leftBarButtonItem());
    EXPECT_FALSE(titled->navigationItem().hidesBackButton());
    stack->popViewControllerAnimated(false);

    auto noBack = std::make_shared<HomeScreen>();
    stack->pushViewController(noBack, false);
    // Passing false hides the back button and adds no left item, so the bar offers no way back.
    noBack->setBackTitle("登  录", false);
    EXPECT_TRUE(noBack->navigationItem().hidesBackButton());
    EXPECT_FALSE(noBack->navigationItem().leftBarButtonItem());
}

namespace {

// The device in China's time zone with the virtual clock at a fixed local time.
class TimeTextTest : public ::testing::Test {
protected:
    // Pins the formatter's zone so that each virtual clock value reads as the local time given in
    // the case comments.
    void SetUp() override { platform::DateFormatter::setTimeZone("Asia/Shanghai"); }
    void TearDown() override { platform::DateFormatter::setTimeZone(""); }
};

} // namespace

TEST_F(TimeTextTest, AgeOfAPublicationTime)
{
    platform::Clock::useVirtual(1434254400); // 2015-06-14 12:00:00 +08:00
    struct Case {
        const char* time;
        const char* text;
    };
    // Under thirty minutes the age counts whole minutes: 59 s gives 0, 61 s gives 1 and 29 min 5 s
    // gives 29. From 30 min to just under an hour it reads as half an hour. From one hour it
    // counts whole hours, stays at twelve until a full day, then shows month-day until just under
    // 15 days. At 15 days, with a bad format or with no text the result is empty; a future time
    // gives negative minutes such as -5.
    const Case cases[] = {
        {"2015-06-14 12:00:00", "0分钟前"},  {"2015-06-14 11:59:01", "0分钟前"},
        {"2015-06-14 11:58:59", "1分钟前"},  {"2015-06-14 11:30:55", "29分钟前"},
        {"2015-06-14 11:30:00", "半小时前"}, {"2015-06-14 11:00:01", "半小时前"},
        {"2015-06-14 11:00:00", "1小时前"},  {"2015-06-14 10:00:01", "1小时前"},
        {"2015-06-14 00:00:01", "11小时前"}, {"2015-06-14 00:00:00", "12小时前"},
        {"2015-06-13 12:00:01", "12小时前"}, {"2015-06-13 12:00:00", "06-13"},
        {"2015-06-12 14:30:00", "06-12"},    {"2015-05-30 12:00:01", "05-30"},
        {"2015-05-30 12:00:00", ""},         {"2015-06-14 12:05:00", "-5分钟前"},
        {"2015-06-14 12:00:30", "-0分钟前"}, {"", ""},
        {"昨天", ""},                        {"2015-06-14", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.time);
        EXPECT_EQ(BaseViewController::intervalSinceNow(c.time), c.text);
    }
}

TEST_F(TimeTextTest, AgeOfATextReadBeforeFollowsTheTimeZoneOfTheMoment)
{
    platform::Clock::useVirtual(1434254400); // 2015-06-14 12:00:00 +08:00
    EXPECT_EQ(BaseViewController::intervalSinceNow("2015-06-14 11:00:00"), "1小时前");
    // In UTC the same text is seven hours ahead of the clock.
    platform::DateFormatter::setTimeZone("UTC");
    // Read in UTC, 11:00 is 19:00 in the clock's zone, 7 × 60 = 420 minutes after the clock, so
    // the count is negative.
    EXPECT_EQ(BaseViewController::intervalSinceNow("2015-06-14 11:00:00"), "-420分钟前");
}

TEST_F(TimeTextTest, StartOfALiveReport)
{
    platform::Clock::useVirtual(1434074400); // 2015-06-12 10:00:00 +08:00
    struct Case {
        const char* time;
        const char* text;
    };
    // From 10:00 on the clock's day, a later time that day reads as today, the next calendar day
    // as tomorrow, and later days as month-day with time. By these rows earlier days also read as
    // today. 23:59:59 on either day gives empty text, and so do times without seconds and
    // non-dates.
    const Case cases[] = {
        {"2015-06-12 14:30:00", "今天 14:30"}, {"2015-06-01 08:15:00", "今天 08:15"},
        {"2015-06-12 23:59:58", "今天 23:59"}, {"2015-06-12 23:59:59", ""},
        {"2015-06-13 00:00:00", "明天 00:00"}, {"2015-06-13 09:05:00", "明天 09:05"},
        {"2015-06-13 23:59:59", ""},           {"2015-06-14 00:30:00", "06-14 00:30"},
        {"2016-01-02 07:00:00", "01-02 07:00"}, {"2015-06-12 14:30", ""},
        {"", ""},                              {"明天", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.time);
        EXPECT_EQ(BaseViewController::livePreviewInterval(c.time), c.text);
    }
}

// A live report starts "today" or "tomorrow" by the calendar's day, also in the
// last days of December, when the week-based year is already the next one.
TEST_F(TimeTextTest, StartOfALiveReportAcrossAYearsEnd)
{
    constexpr double kFirstMorning = 1798336800; // 2026-12-27 10:00:00 +08:00
    const std::string days[] = {"2026-12-27", "2026-12-28", "2026-12-29", "2026-12-30", "2026-12-31", "2027-01-01",
                                "2027-01-02", "2027-01-03", "2027-01-04", "2027-01-05", "2027-01-06"};
    // Nine mornings are checked, for i from 0 to 8, each 86400 s after the last. The bound keeps
    // days[i + 2] in range, so i = 8 uses the last three entries.
    for (std::size_t i = 0; i + 2 < std::size(days); ++i) {
        SCOPED_TRACE(days[i]);
        platform::Clock::useVirtual(kFirstMorning + static_cast<double>(i) * 86400);
        EXPECT_EQ(BaseViewController::livePreviewInterval(days[i] + " 14:30:00"), "今天 14:30");
        EXPECT_EQ(BaseViewController::livePreviewInterval(days[i + 1] + " 09:05:00"), "明天 09:05");
        // Two days ahead reads as month-day: substr(5) drops the year and its dash from the entry.
        EXPECT_EQ(BaseViewController::livePreviewInterval(days[i + 2] + " 00:30:00"), days[i + 2].substr(5) + " 00:30");
        // Nine o'clock of the same day is one hour before the 10:00 clock.
        EXPECT_EQ(BaseViewController::intervalSinceNow(days[i] + " 09:00:00"), "1小时前");
    }
}
