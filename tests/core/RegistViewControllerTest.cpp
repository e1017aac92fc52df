/*
 * Tests RegistViewController, the phone form that creates an account in "Regist" mode and resets a
 * password in "Forget" mode. The RegistFormTest fixture launches the app and pushes a
 * LoginViewController and then the form onto the news tab's navigation stack. It fills the four
 * text fields directly, taps buttons and waits for the requests they start. It then reads the
 * server's recorded requests, alerts, toasts, the overlay, CommonInstance state and stored values.
 * The tests cover password checks made before anything is sent, the SMS code request and its
 * 299-second countdown, a registration or password change followed by an automatic sign-in, and
 * the countdown timer's release with its screen. A last test runs a whole registration against the
 * SampleRoutes loaded from the data directory.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/BaseTabBarController.h"
#include "core/CommonInstance.h"
#include "core/DeviceIdItem.h"
#include "core/LoginPasswordItem.h"
#include "core/LoginViewController.h"
#include "core/RegistViewController.h"
#include "core/StringUtils.h"
#include "devserver/SampleRoutes.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/Image.h"
#include "platform/testing/Wait.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Transition.h"
#include "platform/ui/ViewRenderer.h"
#include "platform/ui/Window.h"
#include "tests/server/ServerArrivals.h"
#include "tests/support/AppHarness.h"
#include "tests/support/Gate.h"
#include "tests/support/LaunchSupport.h"
#include "user/InviteCodeViewController.h"

namespace {

using Pairs = devserver::RecordedRequest::Pairs;
using platform::testing::markRequests;
using platform::testing::receivedNothing;

constexpr const char* kCodePath = "/api/User/GetRegisterPhoneCode";
constexpr const char* kRecoveryCodePath = "/api/User/ForgetPassword";
constexpr const char* kRegisterPath = "/api/User/Register";
constexpr const char* kChangePath = "/api/User/ChangePassword";
constexpr const char* kSignInPath = "/api/Auth/CheckUserPWD";

// Successful login reply whose token "TK-1", ID 20001 and user name later assertions read back
// from CommonInstance and storage.
constexpr const char* kGoodLogin =
    R"({"Code":0,"Message":"登录成功","Token":"TK-1","Data":{"ID":"20001","User_Name":"新读者"}})";

// The app launched on its tab frame with the news tab's stack holding a login
// screen and, above it, the form in `mode`.
class RegistFormTest : public ::testing::Test {
protected:
    // Every test starts from a launched app on its tab frame.
    void SetUp() override { app.launch(); }

    std::shared_ptr<platform::NavigationController> newsStack()
    {
        // Null when the root is not a tab controller or the selected tab is not a navigation
        // stack.
        auto tabs = std::dynamic_pointer_cast<platform::TabBarController>(app.window()->rootViewController());
        return tabs ? std::dynamic_pointer_cast<platform::NavigationController>(tabs->selectedViewController())
                    : nullptr;
    }

    std::shared_ptr<RegistViewController> open(const std::string& mode)
    {
        auto stack = newsStack();
        if (!stack)
            return nullptr;
        // The login screen goes beneath the form so that tests can see where the form returns to.
        stack->pushViewController(std::make_shared<LoginViewController>(), false);
        auto form = std::make_shared<RegistViewController>();
        // Mode is set before the push, because the tests read the mode's layout as soon as open
        // returns.
        form->strTag = mode;
        stack->pushViewController(form, false);
        // Pushes are unanimated, but the wait still lets the form appear and lay out before fields
        // and frames are read.
        app.ui().wait(platform::Transition::kDuration);
        return form;
    }

    static void fill(RegistViewController& form, const std::string& phone, const std::string& code,
                     const std::string& password, const std::string& confirmation)
    {
        // Text is set directly, without typing or focus changes.
        form.phoneField()->setText(phone);
        form.codeField()->setText(code);
        form.passwordField()->setText(password);
        form.confirmationField()->setText(confirmation);
    }

    // Taps a button of the form and waits for the requests it starts.
    void press(const std::shared_ptr<platform::Button>& button)
    {
        ASSERT_TRUE(app.ui().tap(button));
        // Up to ten seconds for the requests the tap started to finish.
        ASSERT_TRUE(platform::testing::waitForRequests(10.0));
    }

    std::string alertMessage()
    {
        auto alert = app.ui().alert();
        // An empty string when no alert is showing, so "no alert" compares equal to a case's empty
        // expected message.
        return alert ? alert->message() : "";
    }

    static std::string imageName(const platform::Button& button)
    {
        auto image = button.currentImage();
        return image ? image->name() : "";
    }

    // The count and its sentence never ink the same column of the screen.
    static void expectNumberInTheSentencesBlanks(platform::Label& number)
    {
        auto sentence = number.superview();
        ASSERT_TRUE(sentence);
        number.setHidden(true);
        auto words = platform::ViewRenderer::image(*sentence, 2);
        number.setHidden(false);
        auto digits = platform::ViewRenderer::image(number, 2);
        ASSERT_TRUE(words && digits);
        auto inked = [](const platform::Image& image, int column) {
            for (int y = 0; y < image.pixelHeight(); ++y)
                if (image.pixelAt(column, y).alpha > 100)
                    return true;
            return false;
        };
        // frame() is relative to the superview, which is the sentence, so this pixel offset lines
        // both images up.
        const int offset = static_cast<int>(number.frame().x * 2);
        int digitColumns = 0;
        for (int x = 0; x < digits->pixelWidth(); ++x) {
            if (!inked(*digits, x))
                continue;
            ++digitColumns;
            EXPECT_FALSE(inked(*words, offset + x)) << "the number and the sentence meet at x " << (offset + x) / 2.0;
        }
        // More than ten inked columns are required, so an empty or hidden count cannot pass the
        // overlap check trivially.
        EXPECT_GT(digitColumns, 10);
    }

    AppHarness app;
};

TEST_F(RegistFormTest, TheLoginScreenOpensTheFormInEitherMode)
{
    struct Case {
        const char* button;
        const char* mode;
    };
    // The register image opens the form in "Regist" mode and the forgot-password text opens it in
    // "Forget" mode.
    for (const Case& c : {Case{"registerImg", "Regist"}, Case{"忘记密码?", "Forget"}}) {
        SCOPED_TRACE(c.button);
        newsStack()->pushViewController(std::make_shared<LoginViewController>(), false);
        app.ui().wait(platform::Transition::kDuration);
        ASSERT_TRUE(app.ui().tap(c.button));
        app.ui().wait(platform::Transition::kDuration);
        auto form = std::dynamic_pointer_cast<RegistViewController>(app.ui().topScreen());
        ASSERT_TRUE(form);
        EXPECT_EQ(form->strTag, c.mode);
        // Pops back to the tab root so that the next case starts from a fresh login screen.
        newsStack()->popToRootViewControllerAnimated(false);
    }
}

TEST_F(RegistFormTest, TheFormShowsTheCodeRowWhenRecoveringAndWhenTheServerAsksForCodes)
{
    struct Case {
        const char* mode;
        const char* smsSwitch;
        bool codeRow;
        double passwordTop;
        const char* title;
    };
    // The code row shows in Forget mode or when the switch is "1". Without it the password row
    // moves up from 166 to 85, and the rows below keep their spacing: confirmation 60 lower, the
    // next button a further 70 (166 → 226 → 296).
    const Case cases[] = {
        {"Regist", "1", true, 166, "注  册"},
        {"Regist", "0", false, 85, "注  册"},
        {"Forget", "0", true, 166, "找回密码"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " switch " + c.smsSwitch);
        // Set before open, because the layout is read as soon as the form appears.
        CommonInstance::instance().isSendRegistSMS = c.smsSwitch;
        auto form = open(c.mode);
        ASSERT_TRUE(form);
        EXPECT_TRUE(app.ui().dump().find("\"" + std::string(c.title) + "\"") != std::string::npos);
        EXPECT_EQ(app.ui().dump().find("placeholder=\"请输入验证码\"") != std::string::npos, c.codeRow);
        EXPECT_EQ(form->sendButton() != nullptr, c.codeRow);
        EXPECT_EQ(form->passwordField()->superview()->frame().y, c.passwordTop);
        EXPECT_EQ(form->confirmationField()->superview()->frame().y, c.passwordTop + 60);
        EXPECT_EQ(form->nextButton()->frame().y, c.passwordTop + 60 + 50 + 20);
        EXPECT_TRUE(form->phoneField()->isFirstResponder());
        newsStack()->popToRootViewControllerAnimated(false);
    }
}

TEST_F(RegistFormTest, BothModesCheckThePasswordsBeforeSendingAnything)
{
    struct Case {
        const char* password;
        const char* confirmation;
        const char* alert; // empty: the form is sent
    };
    // Blank or whitespace-only passwords are empty; 5 characters are too short; 16 pass and 17
    // fail. Six Chinese characters pass although they take 18 bytes, so length is counted in
    // characters. The confirmation must match as typed: one trailing space is already a mismatch.
    const Case cases[] = {
        {"", "", "密码不能为空!"},
        {" \t\n ", " \t\n ", "密码不能为空!"},
        {"12345", "12345", "密码输入格式不正确!"},
        {"  123456  ", "  123456  ", ""},
        {"1234567890abcdef", "1234567890abcdef", ""},
        {"1234567890abcdefg", "1234567890abcdefg", "密码输入格式不正确!"},
        {"密码是六个字", "密码是六个字", ""},
        {"123456", "123456 ", "两次密码输入不一致!"},
        {"123456", "", "两次密码输入不一致!"},
    };
    // Both endpoints refuse, so a form that is sent stays on screen and the same form serves every
    // case.
    app.server().setReply(kRegisterPath, 200, R"({"Code":10003,"Message":"该手机号已注册"})");
    app.server().setReply(kChangePath, 200, R"({"Code":10004,"Message":"验证码错误"})");
    for (const char* mode : {"Regist", "Forget"}) {
        auto form = open(mode);
        ASSERT_TRUE(form);
        const std::string path = std::string(mode) == "Regist" ? kRegisterPath : kChangePath;
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(mode) + " [" + c.password + "] [" + c.confirmation + "]");
            app.server().clearRequests();
            const auto mark = markRequests(app.server());
            // Two seconds lets the previous case's server message clear before this case's alert
            // is read.
            app.ui().wait(2); // the server's last answer is no longer in the way
            fill(*form, "13912345678", "123456", c.password, c.confirmation);
            press(form->nextButton());
            EXPECT_EQ(alertMessage(), c.alert);
            if (std::string(c.alert).empty()) {
                EXPECT_EQ(app.server().requestCount(path), 1u);
            } else {
                EXPECT_TRUE(receivedNothing(app.server(), path, mark));
            }
            // Every validation alert is a one-button alert titled "提示"; answering it clears the
            // screen for the next case.
            if (app.ui().alert()) {
                EXPECT_EQ(app.ui().alert()->title(), "提示");
                EXPECT_EQ(app.ui().alert()->buttonTitles(), std::vector<std::string>{"确定"});
                EXPECT_TRUE(app.ui().answerAlert("确定"));
            }
        }
        newsStack()->popToRootViewControllerAnimated(false);
    }
}

TEST_F(RegistFormTest, AGoodCodeRequestLocksTheSendButtonFor299Seconds)
{
    app.server().setReply(kCodePath, 200, R"({"Code":"0","Message":"验证码已发送"})");
    auto form = open("Regist");
    ASSERT_TRUE(form);
    // A phone containing "&Phone=1" must arrive as a single Phone value, showing the query is
    // encoded rather than split.
    fill(*form, "139&Phone=1", "9999", "", "");
    press(form->sendButton());
    // The countdown starts as the reply comes in; the test clock stood still
    // while the test waited for it.
    const double started = platform::Clock::now();
    // Waits until the given second after the reply; subtracting the current clock covers time
    // spent by the checks in between, such as the locked tap.
    const auto atSecond = [&](double second) { app.ui().wait(started + second - platform::Clock::now()); };

    auto sent = app.server().requestsTo(kCodePath);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].method, "GET");
    // Query order is Phone then NewspaperGroupIdx.
    EXPECT_EQ(sent[0].queryParams, (Pairs{{"Phone", "139&Phone=1"}, {"NewspaperGroupIdx", "1"}}));
    EXPECT_EQ(app.ui().toastText(), "验证码已发送");
    // A good reply clears the typed "9999" and moves focus to the code field.
    EXPECT_EQ(form->codeField()->text(), "");
    EXPECT_TRUE(form->codeField()->isFirstResponder());

    auto sendButton = form->sendButton();
    EXPECT_EQ(form->countLabel()->text(), "299");
    // The sentence keeps spaces where the count label sits, which the ink check below verifies.
    EXPECT_TRUE(app.ui().shows("若      秒未收到验证码，请重新发送"));
    EXPECT_EQ(imageName(*sendButton), "notSendImg");
    expectNumberInTheSentencesBlanks(*form->countLabel());
    // Locked: a tap sends nothing. The check lets the app's time run (the
    // countdown ticks on), so the end below is read against the clock.
    const auto locked = markRequests(app.server());
    app.ui().tap(sendButton);
    EXPECT_TRUE(receivedNothing(app.server(), kCodePath, locked));

    // Still locked half a second before the 299th second, open half a second after.
    atSecond(298.5);
    // After 298 ticks the count reads 299 − 298 = 1 and the button is still locked; one more tick
    // at 299.5 gives "0" and unlocks it.
    EXPECT_EQ(form->countLabel()->text(), "1");
    EXPECT_TRUE(form->isCountingDown());
    EXPECT_TRUE(app.ui().shows("若      秒未收到验证码，请重新发送"));
    EXPECT_EQ(imageName(*sendButton), "notSendImg");
    EXPECT_FALSE(sendButton->isUserInteractionEnabled());
    atSecond(299.5);
    EXPECT_EQ(form->countLabel()->text(), "0");
    EXPECT_FALSE(form->isCountingDown());
    EXPECT_FALSE(app.ui().shows("若      秒未收到验证码，请重新发送"));
    EXPECT_EQ(imageName(*sendButton), "sendImg");
    press(sendButton);
    // The unlocked button sends a second code request.
    EXPECT_EQ(app.server().requestCount(kCodePath), 2u);
}

TEST_F(RegistFormTest, ARecoveryCodeIsAskedForWithTheSessionToken)
{
    CommonInstance::instance().userBean.loginToken = "old token";
    app.server().setReply(kRecoveryCodePath, 200, R"({"Code":0,"Message":"已发送"})");
    auto form = open("Forget");
    ASSERT_TRUE(form);
    fill(*form, "13800138000", "", "", "");
    press(form->sendButton());

    auto sent = app.server().requestsTo(kRecoveryCodePath);
    ASSERT_EQ(sent.size(), 1u);
    // Forget mode uses its own endpoint and sends the session token in place of NewspaperGroupIdx.
    EXPECT_EQ(sent[0].queryParams, (Pairs{{"Phone", "13800138000"}, {"Token", "old token"}}));
    EXPECT_EQ(form->countLabel()->text(), "299");
}

TEST_F(RegistFormTest, ARefusedOrUnreadableCodeReplyLeavesTheButtonReady)
{
    struct Case {
        int status;
        const char* body;
        const char* toast;
    };
    // Only a numeric refusal code shows its message; a missing, null or non-numeric Code, an HTML
    // body, a JSON array and a 500 show nothing. The countdown never starts, and the typed code
    // stays.
    const Case cases[] = {
        {200, R"({"Code":10003,"Message":"该手机号已注册"})", "该手机号已注册"},
        {200, R"({"Message":"no code"})", ""},
        {200, R"({"Code":null,"Message":"null code"})", ""},
        {200, R"({"Code":"OK","Message":"not a code"})", ""},
        {200, "<html>busy</html>", ""},
        {200, "[0]", ""},
        {500, "", ""},
    };
    auto form = open("Regist");
    ASSERT_TRUE(form);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        app.ui().wait(2); // the last toast goes
        app.server().setReply(kCodePath, c.status, c.body);
        fill(*form, "13912345678", "55", "", "");
        press(form->sendButton());
        EXPECT_EQ(app.ui().toastText(), c.toast);
        // The overlay ends up showing the same text as the toast, or nothing, so the progress
        // indicator has closed.
        EXPECT_EQ(app.ui().overlayText(), c.toast) << "the progress indicator closes";
        EXPECT_FALSE(form->isCountingDown());
        EXPECT_EQ(form->codeField()->text(), "55");
    }
}

TEST_F(RegistFormTest, ARegistrationSendsTheFormThenLogsInAndOpensTheInvitationCode)
{
    app.server().setReply(kRegisterPath, 200, R"({"Code":0,"Message":"注册成功"})");
    app.server().setReply(kSignInPath, 200, kGoodLogin);
    std::vector<std::string> posted;
    std::vector<platform::ObserverToken> observers;
    // Listens for four login-related notification names; only "loginSuccessUpdataUser" is expected
    // to be posted.
    for (const char* name :
         {"YZ_loginSuccessUpdataUser", "voteloginSuccess", "loginSuccessUpdataUser", "refreshSubmitOrders"})
        observers.push_back(platform::NotificationCenter::defaultCenter().addObserver(
            name, [&posted, name](const platform::Notification&) { posted.push_back(name); }));
    // The login reads DeviceKey from the UUID default ("U-1"), while the registration sends
    // DeviceIdItem::deviceId().
    platform::UserDefaults::standard().setString("UUID", "U-1");

    auto form = open("Regist");
    ASSERT_TRUE(form);
    fill(*form, "13912345678", "123456", "abc123", "abc123");
    press(form->nextButton());
    app.ui().wait(platform::Transition::kDuration);

    // Both the registration and the login send the MD5 digest of the typed password, never the
    // password itself.
    const std::string digest = StringUtils::md5("abc123");
    auto registration = app.server().requestsTo(kRegisterPath);
    ASSERT_EQ(registration.size(), 1u);
    EXPECT_EQ(registration[0].method, "POST");
    EXPECT_EQ(registration[0].formFields, (Pairs{{"Phone", "13912345678"},
                                                 {"Code", "123456"},
                                                 {"Password", digest},
                                                 {"NewsPaperGroupIdx", "1"},
                                                 {"DeviceKey", DeviceIdItem::deviceId()}}));
    auto login = app.server().requestsTo(kSignInPath);
    ASSERT_EQ(login.size(), 1u);
    EXPECT_EQ(login[0].formFields,
              (Pairs{{"Uid", "13912345678"}, {"Pwd", digest}, {"DeviceKey", "U-1"}, {"NewsPaperGroupId", "1"}}));

    auto& common = CommonInstance::instance();
    EXPECT_TRUE(common.isLogin);
    EXPECT_EQ(common.userBean.userId, 20001);
    EXPECT_EQ(common.userBean.user_name, "新读者");
    EXPECT_EQ(common.userBean.loginToken, "TK-1");
    EXPECT_EQ(LaunchSupport::stored("loginToken"), "TK-1");
    // The stored user name is the phone number, not the server's User_Name.
    EXPECT_EQ(LaunchSupport::stored("UserName"), "13912345678");
    EXPECT_EQ(LaunchSupport::stored("autoLogin"), "autoLogin_true");
    EXPECT_EQ(LoginPasswordItem::password(), digest);
    EXPECT_EQ(posted, std::vector<std::string>{"loginSuccessUpdataUser"});
    EXPECT_EQ(app.ui().toastText(), "登录成功");

    auto invite = std::dynamic_pointer_cast<InviteCodeViewController>(app.ui().topScreen());
    ASSERT_TRUE(invite);
    EXPECT_EQ(invite->strTag(), "注 册");
    // The form and login screen stay in the stack beneath the invitation screen.
    EXPECT_EQ(app.ui().navigationStack(),
              (std::vector<std::string>{"MainClassViewController", "LoginViewController", "RegistViewController",
                                        "InviteCodeViewController"}));
}

TEST_F(RegistFormTest, WithoutTheCodeRowARegistrationSendsAnEmptyCode)
{
    CommonInstance::instance().isSendRegistSMS = "0";
    app.server().setReply(kRegisterPath, 200, R"({"Code":10003,"Message":"该手机号已注册"})");
    auto form = open("Regist");
    ASSERT_TRUE(form);
    fill(*form, "13912345678", "777", "abc123", "abc123");
    press(form->nextButton());

    auto registration = app.server().requestsTo(kRegisterPath);
    ASSERT_EQ(registration.size(), 1u);
    // Without the code row, the typed "777" is not sent and Code goes out empty.
    EXPECT_EQ(registration[0].formValue("Code"), "");
}

TEST_F(RegistFormTest, ARefusedUnreadableOrFailedRegistrationStaysWithoutLoggingIn)
{
    struct Case {
        int status;
        const char* body;
        const char* toast;
    };
    // Only the string refusal "10003" shows its message. A missing Code, "error", 0.7 (not read as
    // 0), an empty or non-JSON body and a 404 show nothing, and no login follows.
    const Case cases[] = {
        {200, R"({"Code":"10003","Message":"该手机号已注册"})", "该手机号已注册"},
        {200, R"({"Message":"注册成功"})", ""},
        {200, R"({"Code":"error","Message":"注册成功"})", ""},
        {200, R"({"Code":0.7,"Message":"注册成功"})", ""},
        {200, "", ""},
        {200, "not json", ""},
        {404, "", ""},
    };
    auto form = open("Regist");
    ASSERT_TRUE(form);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        app.ui().wait(2);
        app.server().setReply(kRegisterPath, c.status, c.body);
        fill(*form, "13912345678", "123456", "abc123", "abc123");
        const auto mark = markRequests(app.server());
        press(form->nextButton());
        EXPECT_EQ(app.ui().overlayText(), c.toast);
        EXPECT_TRUE(receivedNothing(app.server(), kSignInPath, mark));
        EXPECT_EQ(app.ui().topScreen(), form);
        EXPECT_EQ(form->phoneField()->text(), "13912345678");
        EXPECT_FALSE(CommonInstance::instance().isLogin);
    }
}

TEST_F(RegistFormTest, ARefusedOrFailedLoginAfterTheFormReturnsToTheLoginScreen)
{
    struct Case {
        const char* body;
        const char* toast;
    };
    // A numeric refusal, an empty object and an empty-string Code with a token all count as a
    // failed login.
    const Case cases[] = {
        {R"({"Code":10001,"Message":"用户名或密码错误"})", "用户名或密码错误"},
        {"{}", ""},
        {R"({"Code":"","Token":"T","Data":{"ID":1}})", ""},
    };
    app.server().setReply(kRegisterPath, 200, R"({"Code":0,"Message":"注册成功"})");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        app.server().setReply(kSignInPath, 200, c.body);
        auto form = open("Regist");
        ASSERT_TRUE(form);
        fill(*form, "13912345678", "123456", "abc123", "abc123");
        press(form->nextButton());
        app.ui().wait(platform::Transition::kDuration);
        EXPECT_EQ(app.ui().overlayText(), c.toast);
        // A failed login pops the form and shows the login screen, and autoLogin stays unset.
        EXPECT_EQ(app.ui().topScreen()->className(), "LoginViewController");
        EXPECT_FALSE(CommonInstance::instance().isLogin);
        EXPECT_EQ(LaunchSupport::stored("autoLogin"), "<absent>");
        newsStack()->popToRootViewControllerAnimated(false);
        // Lets the toast go before the next case opens a new form.
        app.ui().wait(2);
    }
}

TEST_F(RegistFormTest, AGoodPasswordChangeRestartsTheCountdownLogsInAndLeavesForTheRoot)
{
    app.server().setReply(kRecoveryCodePath, 200, R"({"Code":0,"Message":"已发送"})");
    app.server().setReply(kChangePath, 200, R"({"Code":0,"Message":"密码修改成功"})");
    app.server().setReply(kSignInPath, 200, kGoodLogin);
    std::vector<std::string> posted;
    auto observer = platform::NotificationCenter::defaultCenter().addObserver(
        "loginSuccessUpdataUser", [&posted](const platform::Notification&) { posted.push_back("login"); });

    auto form = open("Forget");
    ASSERT_TRUE(form);
    fill(*form, "13800138000", "", "", "");
    press(form->sendButton());
    // One hundred seconds into the countdown the label reads 299 − 100 = 199.
    app.ui().wait(100);
    ASSERT_EQ(form->countLabel()->text(), "199");

    // The space and "&" in the phone check encoding in the change request's query and in the
    // login's Uid field.
    fill(*form, "138 0013&8000", "4321", "newpass1", "newpass1");
    // The login that follows the change starts at once; hold its reply back so
    // that the form can be read before it leaves.
    app.server().delay(kSignInPath, 0.3);
    ASSERT_TRUE(app.ui().tap(form->nextButton()));
    ASSERT_TRUE(platform::testing::waitFor([&] { return app.server().requestCount(kChangePath) == 1; }));
    // A good change resets the running countdown to 299 before the form leaves.
    ASSERT_TRUE(platform::testing::waitFor([&] { return form->countLabel()->text() == "299"; }));
    EXPECT_EQ(app.ui().toastText(), "密码修改成功");
    ASSERT_TRUE(platform::testing::waitForRequests(10.0));
    app.ui().wait(platform::Transition::kDuration);

    auto change = app.server().requestsTo(kChangePath);
    ASSERT_EQ(change.size(), 1u);
    EXPECT_EQ(change[0].queryParams, (Pairs{{"Phone", "138 0013&8000"}}));
    // The code goes as CheckCode and the new password as its MD5 digest.
    EXPECT_EQ(change[0].formFields, (Pairs{{"CheckCode", "4321"}, {"NewPwd", StringUtils::md5("newpass1")}}));
    auto login = app.server().requestsTo(kSignInPath);
    ASSERT_EQ(login.size(), 1u);
    EXPECT_EQ(login[0].formValue("Uid"), "138 0013&8000");
    EXPECT_EQ(login[0].formValue("Pwd"), StringUtils::md5("newpass1"));

    EXPECT_TRUE(CommonInstance::instance().isLogin);
    EXPECT_EQ(LaunchSupport::stored("UserName"), "138 0013&8000");
    EXPECT_EQ(posted, std::vector<std::string>{"login"});
    // The stack is popped to its root after the login, and the countdown stops.
    EXPECT_EQ(app.ui().navigationStack(), std::vector<std::string>{"MainClassViewController"});
    EXPECT_FALSE(form->isCountingDown());
}

TEST_F(RegistFormTest, ACountdownRestartedWhileItRunsTicksOnceASecond)
{
    app.server().setReply(kRecoveryCodePath, 200, R"({"Code":0,"Message":"已发送"})");
    app.server().setReply(kChangePath, 200, R"({"Code":0,"Message":"密码修改成功"})");
    // The login that follows the change is held, so the form stays with its
    // countdown running until the test lets the login go.
    auto login = std::make_shared<Gate>();
    // The login handler marks the gate, so reached() tells the test the login has started and
    // open() later lets it finish.
    app.server().handle("POST", kSignInPath, [login](const devserver::RecordedRequest&) {
        login->pass();
        return devserver::Reply{200, kGoodLogin};
    });
    auto form = open("Forget");
    ASSERT_TRUE(form);
    fill(*form, "13800138000", "", "", "");
    press(form->sendButton());
    app.ui().wait(100);
    ASSERT_EQ(form->countLabel()->text(), "199");

    // A good password change restarts the countdown while it runs; the test
    // clock stands still until the login is held.
    fill(*form, "13800138000", "4321", "newpass1", "newpass1");
    ASSERT_TRUE(app.ui().tap(form->nextButton()));
    ASSERT_TRUE(platform::testing::waitFor([&] { return login->reached(); }));
    ASSERT_EQ(form->countLabel()->text(), "299");
    // Ten ticks in ten and a half seconds: one countdown, not the old one beside the new.
    app.ui().wait(10.5);
    // 299 − 10 = 289 after ten and a half seconds; a second timer still running beside the new one
    // would have taken the count lower.
    EXPECT_EQ(form->countLabel()->text(), "289");
    EXPECT_TRUE(form->isCountingDown());

    login->open();
    ASSERT_TRUE(platform::testing::waitForRequests(10.0));
    EXPECT_FALSE(form->isCountingDown());
}

TEST_F(RegistFormTest, ARefusedUnreadableOrFailedPasswordChangeNeitherCountsDownNorLogsIn)
{
    struct Case {
        int status;
        const char* body;
        const char* toast;
    };
    // Only the numeric refusal shows its message. "OK", 0.7, an empty Code, a missing Code, HTML
    // and a 500 are all failures with no toast, countdown or login.
    const Case cases[] = {
        {200, R"({"Code":10004,"Message":"验证码错误"})", "验证码错误"},
        {200, R"({"Code":"OK","Message":"密码修改成功"})", ""},
        {200, R"({"Code":0.7,"Message":"密码修改成功"})", ""},
        {200, R"({"Code":"","Message":"密码修改成功"})", ""},
        {200, R"({"Message":"密码修改成功"})", ""},
        {200, "<html>busy</html>", ""},
        {500, "", ""},
    };
    app.server().setReply(kSignInPath, 200, kGoodLogin);
    auto form = open("Forget");
    ASSERT_TRUE(form);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        app.ui().wait(2);
        app.server().setReply(kChangePath, c.status, c.body);
        fill(*form, "13800138000", "4321", "newpass1", "newpass1");
        const auto mark = markRequests(app.server());
        press(form->nextButton());
        EXPECT_EQ(app.ui().overlayText(), c.toast);
        EXPECT_FALSE(form->isCountingDown());
        EXPECT_TRUE(receivedNothing(app.server(), kSignInPath, mark));
        EXPECT_EQ(app.ui().topScreen(), form);
        EXPECT_FALSE(CommonInstance::instance().isLogin);
    }
    // Every case reached the change endpoint once, so none was stopped by validation.
    EXPECT_EQ(app.server().requestCount(kChangePath), std::size(cases));
}

TEST_F(RegistFormTest, InLoginFirstModeAGoodPasswordChangeOpensANewTabFrame)
{
    app.server().setReply(kChangePath, 200, R"({"Code":0,"Message":"密码修改成功"})");
    app.server().setReply(kSignInPath, 200, kGoodLogin);
    auto oldRoot = app.window()->rootViewController();
    auto form = open("Forget");
    ASSERT_TRUE(form);
    // Set after the form is open; a good change then replaces the window's root with a new
    // BaseTabBarController.
    CommonInstance::instance().isLoginFirst = "1";
    fill(*form, "13800138000", "1", "newpass1", "newpass1");
    press(form->nextButton());

    auto root = app.window()->rootViewController();
    EXPECT_TRUE(std::dynamic_pointer_cast<BaseTabBarController>(root));
    EXPECT_NE(root, oldRoot);
}

TEST_F(RegistFormTest, TheCountdownEndsWithItsScreen)
{
    app.server().setReply(kCodePath, 200, R"({"Code":0,"Message":"验证码已发送"})");
    auto form = open("Regist");
    ASSERT_TRUE(form);
    std::shared_ptr<platform::View> backButton;
    // The back button is the custom view of the form's left bar items.
    for (const auto& item : form->navigationItem().leftBarButtonItems())
        if (item->customView)
            backButton = item->customView;
    // Counts the timers before the countdown starts, to compare once the screen has gone.
    const auto timersBefore = platform::RunLoop::main().timerCount();
    fill(*form, "13912345678", "", "", "");
    press(form->sendButton());
    ASSERT_TRUE(form->isCountingDown());
    std::weak_ptr<RegistViewController> gone = form;
    // Drops the test's strong reference, leaving the navigation stack and anything else holding
    // the form.
    form.reset();

    app.ui().wait(2); // the toast goes
    ASSERT_TRUE(app.ui().tap(backButton));
    app.ui().wait(platform::Transition::kDuration);
    EXPECT_TRUE(gone.expired());
    // Once the form is popped and released, the main run loop has no more timers than before, so
    // the countdown timer did not outlive its screen.
    EXPECT_EQ(platform::RunLoop::main().timerCount(), timersBefore);
}

// The whole road against the stand-in server's sample routes: a new reader
// registers with the SMS code and is then signed in by the login that follows.
TEST(RegistSampleServerTest, ANewReaderRegistersAndIsSignedIn)
{
    AppHarness app;
    const char* source = std::getenv("QUELMORA_SOURCE_DIR");
    // Routes load from QUELMORA_SOURCE_DIR/devserver/data, or from ./devserver/data when the
    // variable is unset.
    devserver::SampleRoutes::install(app.server(), std::string(source ? source : ".") + "/devserver/data");
    app.launch();
    auto tabs = std::dynamic_pointer_cast<platform::TabBarController>(app.window()->rootViewController());
    ASSERT_TRUE(tabs);
    auto stack = std::dynamic_pointer_cast<platform::NavigationController>(tabs->selectedViewController());
    auto form = std::make_shared<RegistViewController>();
    form->strTag = "Regist";
    stack->pushViewController(form, false);

    form->phoneField()->setText("13912345678");
    ASSERT_TRUE(app.ui().tap(form->sendButton()));
    ASSERT_TRUE(platform::testing::waitForRequests(10.0));
    EXPECT_EQ(form->countLabel()->text(), "299");
    // Types into the code field, which has focus after the good code reply.
    ASSERT_TRUE(app.ui().type("123456"));
    form->passwordField()->setText("quelmora2");
    form->confirmationField()->setText("quelmora2");
    app.ui().wait(2); // the toast goes
    ASSERT_TRUE(app.ui().tap(form->nextButton()));
    ASSERT_TRUE(platform::testing::waitForRequests(10.0));
    app.ui().wait(platform::Transition::kDuration);

    EXPECT_EQ(app.ui().topScreen()->className(), "InviteCodeViewController");
    EXPECT_TRUE(CommonInstance::instance().isLogin);
    // The login after the form opened a session of its own: a random token,
    // with nothing of the phone number in it.
    const std::string token = CommonInstance::instance().userBean.loginToken;
    // 32 lowercase hex characters: a token made for the session rather than one derived from the
    // phone number.
    EXPECT_EQ(token.size(), 32u) << token;
    EXPECT_EQ(token.find_first_not_of("0123456789abcdef"), std::string::npos) << token;
}

} // namespace
