#include <gtest/gtest.h>

#include <string>

#include "tests/app/RunnerScript.h"

TEST(AppRunnerSettingsTest, APersonChangesNicknameAndSexEmptiesTheCacheSwitchesThePictureSaverAndLogsOut)
{
    // The user tab's settings button asks for a login first, then opens the settings.
    auto transcript = runScript({}, "wait 4\ntab 4\nwait 2\ntap 设置\nwait 1\n"
                                    "tap 请输入用户名\ntype 13800138000\ntap 请输入密码\n"
                                    "type quelmora1\ntap 登  录\nwait 3\n"
                                    "tap 设置\nwait 1\n"
                                    "tap 昵称\ntype 川川\ntap 确定\nwait 2\n"
                                    // The user tab shows the new nickname at once, and
                                    // again after it asks the server for the profile.
                                    "back\nwait 1\nscreen\npulldown\nwait 2\nscreen\n"
                                    "tap 设置\nwait 1\n"
                                    "tap 性别\ntap 女\ntap 完成\nwait 2\n"
                                    "tap 清除缓存\nsheet 确认\nalert 确定\n"
                                    "tap NotChooseImg\ndefaults downloadPictureFlg\n"
                                    "screen\n"
                                    "received User/Update\n"
                                    "tap 退出登录\nwait 2\n"
                                    "screen\ndefaults loginToken\ndefaults YZ_bid\nevents\n"
                                    "quit\n");
    EXPECT_EQ(transcript.status, 0);
    const std::string& out = transcript.out;
    // The buttons are found by the captions of their pictures, and no tap fell on a view that takes none.
    EXPECT_EQ(out.find("takes no taps"), std::string::npos) << out;
    auto back = out.find("> back\n");
    ASSERT_NE(back, std::string::npos) << out;
    auto refreshed = out.find("> pulldown\n", back);
    ASSERT_NE(refreshed, std::string::npos) << out;
    for (auto at : {back, refreshed}) {
        auto tab = out.find("screen: MineViewController\n", at);
        ASSERT_NE(tab, std::string::npos) << out;
        EXPECT_LT(out.find("\"川川\"", tab), out.find("> ", tab)) << out;
    }
    EXPECT_NE(out.find("> defaults downloadPictureFlg\nopen\n"), std::string::npos) << out;
    auto settings = out.find("screen: SetMyViewController\n");
    ASSERT_NE(settings, std::string::npos) << out;
    EXPECT_NE(out.find("\"川川\"", settings), std::string::npos) << out;
    EXPECT_NE(out.find("\"女\"", settings), std::string::npos) << out;
    EXPECT_NE(out.find("\"0.00M\"", settings), std::string::npos) << out;
    EXPECT_NE(out.find("image=setChooseImg", settings), std::string::npos) << out;
    EXPECT_NE(out.find("  User_RealName=川川\n"), std::string::npos) << out;
    EXPECT_NE(out.find("  Sex=0\n"), std::string::npos) << out;
    // Logged out: back on the user tab with its header cleared, no token kept,
    // the shop's guest cached.
    auto userTab = out.find("screen: MineViewController\n", settings);
    ASSERT_NE(userTab, std::string::npos) << out;
    EXPECT_EQ(out.find("\"川川\"", userTab), std::string::npos) << out;
    EXPECT_EQ(out.find("\"林小川\"", userTab), std::string::npos) << out;
    EXPECT_NE(out.find("> defaults loginToken\n\n"), std::string::npos) << out;
    EXPECT_NE(out.find("> defaults YZ_bid\n0\n"), std::string::npos) << out;
    // The analytics client hears who signed in and who left.
    auto events = out.find("> events\n");
    ASSERT_NE(events, std::string::npos) << out;
    auto signIn = out.find("analytics.signIn {\"userId\":\"10086\"}\n", events);
    EXPECT_NE(signIn, std::string::npos) << out;
    EXPECT_NE(out.find("analytics.signOff {\"userId\":\"10086\"}\n", signIn), std::string::npos) << out;
}
