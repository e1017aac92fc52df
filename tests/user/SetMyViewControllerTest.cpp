/*
 * Exercises the signed-in settings screen against the harness's local server. The fixture launches
 * the app, marks a reader as logged in with a token and a profile record, selects the user tab and
 * pushes SetMyViewController onto that tab's navigation stack. Tests then tap rows, type into
 * dialogs and script the server's replies, delays and dropped connections. They check the recorded
 * requests, the shared record, each dialog's state, toasts, alerts and the image cache folder.
 * Requests are always awaited before the server's record is read, so every request the app made
 * has been answered first.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <utility>
#include <string>
#include <vector>

#include "core/CommonInstance.h"
#include "core/StringUtils.h"
#include "devserver/DevServer.h"
#include "news/ReplyView.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/FormRequest.h"
#include "platform/net/WebImageCache.h"
#include "platform/net/WebImageManager.h"
#include "platform/testing/Wait.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Transition.h"
#include "platform/ui/Window.h"
#include "tests/server/ServerArrivals.h"
#include "tests/support/AppHarness.h"
#include "tests/support/LaunchSupport.h"
#include "user/ModNameView.h"
#include "user/PassWordView.h"
#include "user/SetMyViewController.h"
#include "user/SetUserInfoCell.h"
#include "user/UserInfoVO.h"

using platform::testing::markRequests;
using platform::testing::receivedNothing;

namespace {

// Token given to the reader in SetUp; tests expect it back as the Token query or form value.
constexpr const char* kSettingsToken = "T-settings";
constexpr const char* kUpdatePath = "/api/User/Update";
constexpr const char* kFeedbackPath = "/api/Feedback/Post";

// A signed-in reader on the settings screen, pushed from the user tab with a
// profile record.
class SetMyViewControllerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        app.launch();
        auto& common = CommonInstance::instance();
        common.isLogin = true;
        common.userBean.loginToken = kSettingsToken;
        common.userBean.user_name = "13800138000";
        // The same record is handed to every screen open() makes, so tests can see the screen's
        // changes in it and edit it before reopening.
        record = std::make_shared<UserInfoVO>();
        record->userName = "13800138000";
        record->userRealName = "林小川";
        record->userSex = "男";
        open();
    }

    void open()
    {
        settings = std::make_shared<SetMyViewController>();
        settings->userInfoVO = record;
        // ASSERT in a void helper only returns from open(); the failure is recorded and the
        // calling test goes on.
        auto tabs = std::dynamic_pointer_cast<platform::TabBarController>(app.window()->rootViewController());
        ASSERT_TRUE(tabs);
        tabs->setSelectedIndex(4);
        // The user tab asks for the profile and the weather as it first shows.
        platform::testing::waitForRequests();
        auto stack = std::dynamic_pointer_cast<platform::NavigationController>(tabs->selectedViewController());
        // The push is not animated, and the wait after it lets the screen settle before any tap.
        stack->pushViewController(settings, false);
        app.ui().wait(platform::Transition::kDuration);
    }

    // The requests that reached the server on a path, once the app's are answered.
    std::vector<devserver::RecordedRequest> received(const std::string& path)
    {
        platform::testing::waitForRequests();
        return app.server().requestsTo(path);
    }

    void changeNickname(const std::string& name)
    {
        ASSERT_TRUE(app.ui().tap("昵称"));
        ASSERT_TRUE(app.ui().type(name));
        ASSERT_TRUE(app.ui().tap("determineImg"));
        // Waiting here means every caller sees the update request answered before it checks the
        // dialog or the record.
        platform::testing::waitForRequests();
    }

    void chooseSex(const std::string& sex)
    {
        ASSERT_TRUE(app.ui().tap("性别"));
        auto picker = app.ui().findByClass("StringPicker");
        ASSERT_TRUE(picker);
        // The picker's rows come after the table's in the dump.
        auto rows = app.ui().findAll(sex);
        ASSERT_FALSE(rows.empty());
        // Taking the last match makes the tap land on the picker's row rather than on the table
        // row that shows the current sex.
        ASSERT_TRUE(app.ui().tap(rows.back()));
        ASSERT_TRUE(app.ui().tap("完成"));
        platform::testing::waitForRequests();
    }

    std::shared_ptr<ReplyView> feedbackPanel()
    {
        // Yields null when no ReplyView is on screen, which tests use to check that the panel has
        // closed.
        return std::dynamic_pointer_cast<ReplyView>(app.ui().findByClass("ReplyView"));
    }

    AppHarness app;
    std::shared_ptr<UserInfoVO> record;
    std::shared_ptr<SetMyViewController> settings;
};

// The file is filled with bytes of 'x' and its folders are created first, so the cache size the
// screen shows is known in advance.
void writeCacheFile(const std::filesystem::path& file, std::size_t bytes)
{
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << std::string(bytes, 'x');
}

} // namespace

TEST_F(SetMyViewControllerTest, ANewNicknameGoesToTheServerAndShowsInTheRecordAndTheRow)
{
    app.server().setReply(kUpdatePath, 200, R"({"Code":0,"Message":"修改成功","Data":null})");
    ASSERT_TRUE(app.ui().tap("昵称"));
    ASSERT_FALSE(settings->modNameView->isHidden());
    EXPECT_TRUE(settings->modNameView->nameTextFiled->isFirstResponder());
    ASSERT_TRUE(app.ui().type("川川"));
    ASSERT_TRUE(app.ui().tap("determineImg"));

    auto sent = received(kUpdatePath);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].method, "POST");
    EXPECT_EQ(sent[0].queryValue("Token"), kSettingsToken);
    EXPECT_EQ(sent[0].formValue("User_RealName"), "川川");
    // A nickname change must not send the Sex field at all.
    EXPECT_FALSE(sent[0].formValue("Sex"));
    EXPECT_EQ(record->userRealName, "川川");
    EXPECT_TRUE(settings->modNameView->isHidden());
    // On success the dialog hides and its field is emptied.
    EXPECT_EQ(settings->modNameView->nameTextFiled->text(), "");
    EXPECT_EQ(app.ui().toastText(), "修改成功");
    EXPECT_TRUE(app.ui().shows("川川"));
}

TEST_F(SetMyViewControllerTest, ARefusedNicknameClosesTheDialogAndAnswersAsItsCodeSays)
{
    struct Case {
        const char* name;
        const char* reply;
        const char* toast;
        bool sessionEnds;
    };
    // The code decides the outcome: 10003 toasts the server's message, 2 toasts nothing, 40001
    // given as a string ends the session with an alert, and 0.5 is not taken as success, so the
    // name stays unchanged.
    const Case cases[] = {
        {"refused", R"({"Code":10003,"Message":"昵称已被使用"})", "昵称已被使用", false},
        {"refused without a toast", R"({"Code":2,"Message":"失败"})", "", false},
        {"session ended", R"({"Code":"40001","Message":"登录已失效"})", "", true},
        {"code as a fraction", R"({"Code":0.5,"Message":"修改成功"})", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Login and token are restored on each round because the session-ended case clears the
        // login.
        CommonInstance::instance().isLogin = true;
        CommonInstance::instance().userBean.loginToken = kSettingsToken;
        app.server().setReply(kUpdatePath, 200, c.reply);
        changeNickname("川川");
        EXPECT_TRUE(settings->modNameView->isHidden());
        EXPECT_EQ(settings->modNameView->nameTextFiled->text(), "");
        EXPECT_EQ(record->userRealName, "林小川");
        EXPECT_EQ(app.ui().toastText(), c.toast);
        auto alert = app.ui().alert();
        EXPECT_EQ(alert != nullptr, c.sessionEnds);
        EXPECT_EQ(CommonInstance::instance().isLogin, !c.sessionEnds);
        // Answering the alert clears it, so the next case starts without one.
        if (alert)
            app.ui().answerAlert("取消");
        // The wait lets the earlier toast go, so the next case's toast check sees only its own.
        app.ui().wait(1.5);
    }
}

TEST_F(SetMyViewControllerTest, AFailedNicknameRequestLeavesTheDialogOpenWithItsText)
{
    // No answer, or one that is no reply of the server (a page of a proxy on the way).
    const std::pair<const char*, std::function<void()>> faults[] = {
        {"dropped", [&] { app.server().closeConnection(kUpdatePath); }},
        {"not JSON", [&] { app.server().setReply(kUpdatePath, 200, "<html>busy</html>", "text/html"); }},
    };
    for (const auto& [name, fault] : faults) {
        SCOPED_TRACE(name);
        // Faults are cleared first, so the dropped connection of one case does not carry over into
        // the next.
        app.server().clearFaults();
        fault();
        changeNickname("川川");
        // On a transport or parse failure the dialog stays open with the typed text, and no
        // loading overlay is left behind.
        EXPECT_FALSE(settings->modNameView->isHidden());
        EXPECT_EQ(settings->modNameView->nameTextFiled->text(), "川川");
        EXPECT_NE(app.ui().overlayText(), "努力加载中...");
        EXPECT_EQ(record->userRealName, "林小川");
        // Closing the dialog by hand lets the next case open it again from the row.
        ASSERT_TRUE(app.ui().tap("cancelImg"));
        app.ui().wait(0.5);
    }
}

TEST_F(SetMyViewControllerTest, TheChosenSexIsSentAsOneOrZeroAndShownOnSuccess)
{
    app.server().setReply(kUpdatePath, 200, R"({"Code":0,"Message":"修改成功"})");
    struct Case {
        const char* chosen;
        const char* sent;
    };
    // 女 must be sent as "0" and 男 as "1"; clearing the requests between cases leaves one request
    // for each check.
    for (const Case& c : {Case{"女", "0"}, Case{"男", "1"}}) {
        SCOPED_TRACE(c.chosen);
        app.server().clearRequests();
        chooseSex(c.chosen);
        auto sent = received(kUpdatePath);
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].formValue("Sex"), c.sent);
        EXPECT_FALSE(sent[0].formValue("User_RealName"));
        EXPECT_EQ(record->userSex, c.chosen);
        EXPECT_FALSE(app.ui().findByClass("StringPicker"));
        app.ui().wait(1.5);
    }
    // 男 was chosen last, so the row shows it.
    EXPECT_TRUE(app.ui().shows("男"));
}

TEST_F(SetMyViewControllerTest, TheNicknameRowShowsTheUserNameOnlyWhenTheNicknameIsEmpty)
{
    struct Case {
        const char* realName;
        const char* shown;
    };
    // An empty nickname falls back to the user name, while a single space counts as a nickname and
    // shows as it is.
    for (const Case& c : {Case{"", "13800138000"}, Case{"小川", "小川"}, Case{" ", " "}}) {
        SCOPED_TRACE(c.realName);
        record->userRealName = c.realName;
        // The screen is popped and opened again so the row is built from the changed record.
        app.ui().back();
        app.ui().wait(platform::Transition::kDuration);
        open();
        // Row 0 of section 0 is the nickname row.
        auto row = settings->setTableView->cellForRowAtIndexPath({0, 0});
        ASSERT_TRUE(row);
        EXPECT_EQ(std::dynamic_pointer_cast<SetUserInfoCell>(row)->userNameLab->text(), c.shown);
    }
}

TEST_F(SetMyViewControllerTest, FeedbackIsSentWithTheReaderAndTheTenantAndAnswersWithTheServersWords)
{
    // The code is not 0, yet the panel is still expected to close and show the message.
    app.server().setReply(kFeedbackPath, 200, R"({"Code":10001,"Message":"感谢您的反馈"})");
    ASSERT_TRUE(app.ui().tap("意见反馈"));
    app.ui().wait(0.3);
    auto panel = feedbackPanel();
    ASSERT_TRUE(panel);

    // An empty text is not sent and the panel stays.
    ASSERT_TRUE(app.ui().tap(std::static_pointer_cast<platform::View>(panel->publishBtn())));
    auto alert = app.ui().alert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), "温馨提示");
    EXPECT_EQ(alert->message(), "反馈内容不能为空");
    app.ui().answerAlert("确定");
    EXPECT_TRUE(feedbackPanel());
    // received() waits for requests first, so an empty list means nothing was sent.
    EXPECT_TRUE(received(kFeedbackPath).empty());

    panel->writeTextView()->setText("夜间模式太暗");
    ASSERT_TRUE(app.ui().tap(std::static_pointer_cast<platform::View>(panel->publishBtn())));
    auto sent = received(kFeedbackPath);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].method, "POST");
    // The whole form, in its order.
    EXPECT_EQ(sent[0].formFields, (devserver::RecordedRequest::Pairs{{"Uid", "13800138000"},
                                                                    {"Token", kSettingsToken},
                                                                    {"Detail", "夜间模式太暗"},
                                                                    {"MobilePhone", "13800138000"},
                                                                    {"NewspaperGroupIdx", "1"}}));
    EXPECT_FALSE(feedbackPanel());
    // The server's words show whatever its code.
    EXPECT_EQ(app.ui().toastText(), "感谢您的反馈");
}

TEST_F(SetMyViewControllerTest, AFailedFeedbackSaysSoAndALeavingScreenHearsNoReply)
{
    auto send = [this](const std::string& text) {
        ASSERT_TRUE(app.ui().tap("意见反馈"));
        app.ui().wait(0.3);
        feedbackPanel()->writeTextView()->setText(text);
        ASSERT_TRUE(app.ui().tap(std::static_pointer_cast<platform::View>(feedbackPanel()->publishBtn())));
    };
    // A dropped connection should produce the generic failure toast.
    app.server().closeConnection(kFeedbackPath);
    send("建议");
    platform::testing::waitForRequests();
    EXPECT_EQ(app.ui().toastText(), "操作失败!");
    app.ui().wait(1.5);

    app.server().clearFaults();
    app.server().setReply(kFeedbackPath, 200, R"({"Code":0,"Message":"感谢您的反馈"})");
    // The half-second delay keeps the request in flight while the screen is popped.
    app.server().delay(kFeedbackPath, 0.5);
    send("再提一条");
    // The progress overlay holds the reader's touches; the screen leaves in code.
    settings->navigationController()->popViewControllerAnimated(false);
    platform::testing::waitForRequests();
    // The reply arrives after the pop, and no overlay may remain.
    EXPECT_EQ(app.ui().overlayText(), "");
}

TEST_F(SetMyViewControllerTest, AScreenLeftWhileItsChangeIsUnderWayGoesAndTheRecordStillTakesTheChange)
{
    app.server().setReply(kUpdatePath, 200, R"({"Code":0,"Message":"修改成功"})");
    app.server().delay(kUpdatePath, 0.5);
    ASSERT_TRUE(app.ui().tap("昵称"));
    ASSERT_TRUE(app.ui().type("川川"));
    ASSERT_TRUE(app.ui().tap("determineImg"));
    // Exactly one update is in flight when the screen is left.
    ASSERT_EQ(platform::FormRequest::inFlightCount(), 1);

    std::weak_ptr<SetMyViewController> screen = settings;
    settings->navigationController()->popViewControllerAnimated(false);
    settings.reset();
    // The pending request must not keep the screen alive, yet the request itself stays in flight.
    EXPECT_TRUE(screen.expired());
    EXPECT_EQ(platform::FormRequest::inFlightCount(), 1);

    platform::testing::waitForRequests();
    EXPECT_EQ(app.server().requestsTo(kUpdatePath).size(), 1u);
    // The reply still updates the shared record after the screen is gone.
    EXPECT_EQ(record->userRealName, "川川");
    EXPECT_EQ(app.ui().overlayText(), "");
}

TEST_F(SetMyViewControllerTest, TheCacheRowShowsTheImageCacheSizeAndEmptiesItAndForgetsFailedPicturesOnConfirmation)
{
    // A picture that is not there is not asked for again at its next show...
    app.server().setReply("/missing.png", 404, "", "image/png");
    auto view = std::make_shared<int>(0);
    const auto show = [&] {
        platform::WebImageManager::shared().load(view, app.server().url("/missing.png"), {100, 100}, 0, nullptr);
        ASSERT_TRUE(platform::testing::waitForRequests());
    };
    show();
    // markRequests notes what the server has seen so far, so receivedNothing judges only the
    // second show.
    const auto failed = markRequests(app.server());
    show();
    ASSERT_TRUE(receivedNothing(app.server(), "/missing.png", failed));

    const auto folder = platform::WebImageCache::shared().diskPath();
    writeCacheFile(folder / "a", 2 * 1024 * 1024);
    writeCacheFile(folder / "b", 1024 * 1024);
    settings->setTableView->reloadData();
    // 2 MiB plus 1 MiB gives 3 MiB, shown with two decimals as 3.00M.
    ASSERT_TRUE(app.ui().shows("3.00M"));

    // Cancelling changes nothing.
    ASSERT_TRUE(app.ui().tap("清除缓存"));
    auto sheet = app.ui().sheet();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->title(), "确认要清理缓存吗？");
    // The tag marks this sheet as the clear-cache confirmation.
    EXPECT_EQ(sheet->tag(), SetMyViewController::kClearCacheSheetTag);
    ASSERT_TRUE(app.ui().answerSheet("取消"));
    EXPECT_FALSE(app.ui().alert());
    EXPECT_TRUE(std::filesystem::exists(folder / "a"));
    EXPECT_TRUE(app.ui().shows("3.00M"));

    ASSERT_TRUE(app.ui().tap("清除缓存"));
    ASSERT_TRUE(app.ui().answerSheet("确认"));
    auto alert = app.ui().alert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), "提示");
    // The alert reports the amount removed, which is the 3.00M measured before the folder was
    // emptied.
    EXPECT_EQ(alert->message(), "已清理 3.00M");
    EXPECT_FALSE(std::filesystem::exists(folder / "a"));
    EXPECT_TRUE(app.ui().shows("0.00M"));
    // ...until the caches are cleared.
    show();
    // Clearing also forgets the failed URL, so this show asks the server again: one request from
    // the first show plus this one makes 2.
    EXPECT_EQ(app.server().requestCount("/missing.png"), 2u);
}

TEST_F(SetMyViewControllerTest, ThePictureSaverSwitchesBetweenOpenAndClose)
{
    // The stored flag starts as close; tapping the unchosen image sets it to open, and tapping the
    // chosen one sets it back to close.
    ASSERT_EQ(LaunchSupport::stored("downloadPictureFlg"), "close");
    ASSERT_TRUE(app.ui().tap("NotChooseImg"));
    EXPECT_EQ(LaunchSupport::stored("downloadPictureFlg"), "open");
    EXPECT_TRUE(settings->isImgTag);
    ASSERT_TRUE(app.ui().tap("setChooseImg"));
    EXPECT_EQ(LaunchSupport::stored("downloadPictureFlg"), "close");
    EXPECT_TRUE(app.ui().shows("NotChooseImg"));

    // A screen opened later shows the stored state.
    ASSERT_TRUE(app.ui().tap("NotChooseImg"));
    // The flag is left open here, and the screen is reopened to check that it reads the stored
    // value.
    app.ui().back();
    app.ui().wait(platform::Transition::kDuration);
    open();
    EXPECT_TRUE(settings->isImgTag);
    EXPECT_TRUE(app.ui().shows("setChooseImg"));
}

TEST_F(SetMyViewControllerTest, TheShareAndAboutRowsPushTheirScreens)
{
    ASSERT_TRUE(app.ui().tap("分享设置"));
    app.ui().wait(platform::Transition::kDuration);
    // The top screen's class name tells which screen the row pushed.
    EXPECT_EQ(app.ui().topScreen()->className(), "ShareSettingViewController");
    app.ui().back();
    app.ui().wait(platform::Transition::kDuration);
    ASSERT_TRUE(app.ui().tap("关于我们"));
    app.ui().wait(platform::Transition::kDuration);
    EXPECT_EQ(app.ui().topScreen()->className(), "AboutUsViewController");
    EXPECT_TRUE(app.ui().shows("当前版本:V3.2.01"));
    EXPECT_TRUE(app.ui().shows("技术支持：霁川融媒体中心"));
}

namespace {

constexpr const char* kPasswordPath = "/api/User/UpdatePassword";

// The two dialogs of the settings screen.
class SettingsDialogsTest : public SetMyViewControllerTest {
protected:
    std::shared_ptr<PassWordView> openPasswordDialog()
    {
        EXPECT_TRUE(app.ui().tap("修改密码"));
        return settings->passWordView;
    }

    // Sets the old password, the new one and its confirmation directly, without typing.
    void fill(PassWordView& dialog, const std::string& old, const std::string& fresh, const std::string& confirmation)
    {
        dialog.orgPassWordTextFiled->setText(old);
        dialog.newPassWordTextFiled->setText(fresh);
        dialog.detPassWordTextFiled->setText(confirmation);
    }

    std::vector<std::string> texts(const PassWordView& dialog)
    {
        return {dialog.orgPassWordTextFiled->text(), dialog.newPassWordTextFiled->text(),
                dialog.detPassWordTextFiled->text()};
    }
};

} // namespace

TEST_F(SettingsDialogsTest, CancelAndCloseHideTheNicknameDialogAndEmptyItsField)
{
    // The cancel control and the close control are each checked in turn.
    for (const char* button : {"cancelImg", "payCloseImg"}) {
        SCOPED_TRACE(button);
        ASSERT_TRUE(app.ui().tap("昵称"));
        ASSERT_TRUE(app.ui().type("半句"));
        // A tap on the backdrop only takes the keyboard away.
        ASSERT_TRUE(app.ui().tapAt({40, 500}));
        EXPECT_FALSE(settings->modNameView->isHidden());
        EXPECT_FALSE(settings->modNameView->nameTextFiled->isFirstResponder());
        EXPECT_EQ(settings->modNameView->nameTextFiled->text(), "半句");

        ASSERT_TRUE(app.ui().tap(button));
        EXPECT_TRUE(settings->modNameView->isHidden());
        EXPECT_EQ(settings->modNameView->nameTextFiled->text(), "");
    }
    // Neither way of closing may send an update.
    EXPECT_TRUE(received(kUpdatePath).empty());
}

TEST_F(SettingsDialogsTest, PasswordsThatDifferAreNotSent)
{
    auto dialog = openPasswordDialog();
    ASSERT_FALSE(dialog->isHidden());
    EXPECT_TRUE(dialog->orgPassWordTextFiled->isFirstResponder());
    // All three password fields must hide their text.
    for (const auto& field : {dialog->orgPassWordTextFiled, dialog->newPassWordTextFiled, dialog->detPassWordTextFiled})
        EXPECT_TRUE(field->isSecureTextEntry());

    fill(*dialog, "old", "new1", "new2");
    ASSERT_TRUE(app.ui().tap("determineImg"));
    auto alert = app.ui().alert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), "提示");
    EXPECT_EQ(alert->message(), "两次密码输入不一致!");
    app.ui().answerAlert("确定");
    EXPECT_TRUE(received(kPasswordPath).empty());
    // A mismatch keeps every field as typed and leaves the dialog open.
    EXPECT_EQ(texts(*dialog), (std::vector<std::string>{"old", "new1", "new2"}));
    EXPECT_FALSE(dialog->isHidden());
}

TEST_F(SettingsDialogsTest, AnAcceptedPasswordChangeSendsDigestsAndClosesTheDialog)
{
    app.server().setReply(kPasswordPath, 200, R"({"Code":0,"Message":"密码修改成功"})");
    auto dialog = openPasswordDialog();
    fill(*dialog, "quelmora1", "quelmora2", "quelmora2");
    ASSERT_TRUE(app.ui().tap("determineImg"));

    auto sent = received(kPasswordPath);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].method, "POST");
    EXPECT_EQ(sent[0].queryValue("Token"), kSettingsToken);
    EXPECT_EQ(sent[0].formValue("OldPwd"), "183970DD1CEFA6CE2FBC4DDF3235B4E6");
    // The new password is expected as StringUtils::md5 of the typed text, while the old one is
    // checked against a fixed expected value.
    EXPECT_EQ(sent[0].formValue("NewPwd"), StringUtils::md5("quelmora2"));
    EXPECT_TRUE(dialog->isHidden());
    // On success all three fields are emptied and the dialog hides.
    EXPECT_EQ(texts(*dialog), (std::vector<std::string>{"", "", ""}));
    EXPECT_EQ(app.ui().toastText(), "密码修改成功");
}

TEST_F(SettingsDialogsTest, ARefusedOrFailedPasswordChangeKeepsTheDialogAsTheReaderLeftIt)
{
    struct Case {
        const char* name;
        const char* reply;  // null: the connection fails
        const char* toast;
    };
    // Unlike the nickname dialog, code 40001 here only toasts its message; a reply that is not
    // JSON and a failed connection show no toast.
    const Case cases[] = {
        {"wrong old password", R"({"Code":10013,"Message":"原密码错误"})", "原密码错误"},
        {"session ended", R"({"Code":40001,"Message":"登录已失效"})", "登录已失效"},
        {"not JSON", "oops", ""},
        {"failed", nullptr, ""},
    };
    // The dialog is opened once; every case reuses it because none of them closes it.
    auto dialog = openPasswordDialog();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app.server().clearFaults();
        if (c.reply)
            app.server().setReply(kPasswordPath, 200, c.reply);
        else
            app.server().closeConnection(kPasswordPath);
        // The fields are refilled on each round, and each case checks that the dialog kept them as
        // filled.
        fill(*dialog, "a", "b", "b");
        ASSERT_TRUE(app.ui().tap("determineImg"));
        platform::testing::waitForRequests();
        EXPECT_FALSE(dialog->isHidden());
        EXPECT_EQ(texts(*dialog), (std::vector<std::string>{"a", "b", "b"}));
        EXPECT_EQ(app.ui().toastText(), c.toast);
        EXPECT_FALSE(app.ui().alert());
        // A refusal never ends the session here.
        EXPECT_TRUE(CommonInstance::instance().isLogin);
        app.ui().wait(1.5);
    }
}

TEST_F(SettingsDialogsTest, APasswordChangeUnderWayLetsTheScreenGoAndStillSaysHowItEnded)
{
    app.server().setReply(kPasswordPath, 200, R"({"Code":0,"Message":"密码修改成功"})");
    app.server().delay(kPasswordPath, 0.5);
    // The dialog is held weakly so the test can see it go with the screen.
    std::weak_ptr<PassWordView> dialog = openPasswordDialog();
    fill(*dialog.lock(), "quelmora1", "quelmora2", "quelmora2");
    ASSERT_TRUE(app.ui().tap("determineImg"));
    ASSERT_EQ(platform::FormRequest::inFlightCount(), 1);
    EXPECT_TRUE(app.ui().shows("努力加载中..."));

    std::weak_ptr<SetMyViewController> screen = settings;
    settings->navigationController()->popViewControllerAnimated(false);
    settings.reset();
    EXPECT_TRUE(screen.expired());
    // Screen and dialog are both released while the request is still in flight.
    EXPECT_TRUE(dialog.expired());

    platform::testing::waitForRequests();
    EXPECT_EQ(app.server().requestsTo(kPasswordPath).size(), 1u);
    EXPECT_FALSE(app.ui().shows("努力加载中..."));
    // After the screen is gone the overlay is removed and the success toast still shows.
    EXPECT_EQ(app.ui().toastText(), "密码修改成功");
}
