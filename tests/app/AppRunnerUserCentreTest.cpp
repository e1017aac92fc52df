/*
 * Drives the app through runner scripts on the user tab: signing in when the coin centre asks for
 * it, scanning a bar code and a web address, changing the avatar, and opening every screen the tab
 * links to. Each test builds one script, runs it with runScript and searches the returned
 * transcript by position. Positions advance from the echo of one command ("> command") to what it
 * prints next, so the order of the checks has to follow the order of the script.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/graphics/Image.h"
#include "platform/testing/TempHome.h"
#include "tests/app/RunnerScript.h"

TEST(AppRunnerUserCentreTest, APersonSignsInOnTheUserTabScansAPageAndChangesTheAvatar)
{
    platform::testing::TempHome home;
    const auto picture = home.path() / "face.jpg";
    // A red JPEG is written, yet the upload checked below is named avatar.png with an image/png
    // type.
    std::ofstream(picture, std::ios::binary) << platform::Image::filled(120, 90, platform::Color::red())->jpegData(0.8);
    runner::RunnerOptions options;
    options.homeDir = home.path();

    const std::string script = "wait 4\n"
                               "scan http://127.0.0.1/ui/x\n"
                               "tab 4\n"
                               "wait 2\n"
                               // Signed out, the coin centre asks for a login first.
                               "tap vu中心\n"
                               "wait 1\n"
                               "type 13800138000\ntap 请输入密码\ntype quelmora1\ntap logInImg\n"
                               "wait 3\n"
                               "screen\n"
                               "tap 扫一扫\n"
                               "wait 1\n"
                               "scan 5901234123457\n"
                               "wait 1\n"
                               "screen\n"
                               "back\n"
                               "wait 1\n"
                               "tap 扫一扫\n"
                               "wait 1\n"
                               "scan http://127.0.0.1/ui/page?id=7\n"
                               "wait 1\n"
                               "screen\n"
                               "back\n"
                               "wait 1\n"
                               "tapclass Button 1\n"
                               "sheet 拍照\n"
                               "wait 1\n"
                               "photo " + picture.string() + "\n"
                               "wait 2\n"
                               "received User/UploadUserAvatar\n"
                               "quit\n";
    const Transcript transcript = runScript(options, script);
    EXPECT_EQ(transcript.status, 0);
    const std::string& out = transcript.out;
    // A scan sent before any scanner screen is open must be refused at once.
    EXPECT_NE(out.find("> scan http://127.0.0.1/ui/x\nscan: no code scanner is running\n"), std::string::npos) << out;
    EXPECT_NE(out.find("screen: MineViewController"), std::string::npos) << out;
    EXPECT_NE(out.find("\"林小川\""), std::string::npos) << out;
    EXPECT_NE(out.find("\"邀请码:JC10086\""), std::string::npos) << out;
    // A bar code's digits open as a page's address as a web address does;
    // only the web address loads (the page's progress overlay comes and goes).
    const auto digits = out.find("> scan 5901234123457\n");
    ASSERT_NE(digits, std::string::npos) << out;
    // "> screen\n" is 9 characters long, so equality means the first dump after the digits scan
    // begins with the web page's class. No overlay or other screen comes first.
    EXPECT_EQ(out.find("screen: NewsWebViewController", digits), out.find("> screen\n", digits) + 9) << out;
    const auto page = out.find("> scan http://127.0.0.1/ui/page?id=7\n");
    ASSERT_NE(page, std::string::npos) << out;
    EXPECT_NE(out.find("screen: NewsWebViewController", page), std::string::npos) << out;
    EXPECT_NE(out.find("POST /api/User/UploadUserAvatar?Token="), std::string::npos) << out;
    EXPECT_NE(out.find("File: file \"avatar.png\" (image/png, "), std::string::npos) << out;
}

TEST(AppRunnerUserCentreTest, EveryScreenOfTheUserCentreOpensFromTheUserTab)
{
    // One screen to reach: the command that opens it, the class its dump must name, and the
    // commands that leave it, which are sometimes more than a back.
    struct Entry {
        const char* command;
        const char* screen;
        const char* leave;
    };
    const Entry entries[] = {
        {"tap vu中心", "MyCenterViewController", "back"},
        {"tap 我的任务", "FoundUpViewController", "back"},
        {"tap 我的活动", "MyActivitieViewController", "back"},
        {"tap 收货地址", "AddressesListTViewController", "back"},
        {"tap 报    料", "BaoliaoViewController", "back\nalert 是"},
        {"tap 设置", "SetMyViewController", "back"},
        {"tap 收藏", "MyCollectViewController", "back"},
        {"tap 订单", "OrdersClassifyTViewController", "back"},
        {"tap 评论", "MyComViewController", "back"},
        {"tap vu", "MyIntegralViewController", "back"},
        {"tapclass Button 0", "CityViewController", "back"},
        {"tap 扫一扫", "ScanViewController", "tap 取  消"},
    };
    // Signed out, the coin centre asks for a login first.
    std::string script = "wait 4\ntab 4\nwait 2\ntap vu中心\nwait 1\n"
                         "type 13800138000\ntap 请输入密码\ntype quelmora1\ntap logInImg\nwait 3\n";
    // Each entry becomes: the command, a wait, a dump, the commands that leave, and a wait. The
    // next entry therefore starts from the user tab again.
    for (const auto& entry : entries)
        script += std::string(entry.command) + "\nwait 1\nscreen\n" + entry.leave + "\nwait 1\n";
    // Scrolling by 200 brings the invite-code row into view before it is tapped.
    script += "scroll 200\nwait 1\ntap 邀请码\nwait 1\nscreen\nquit\n";
    // Empty options: no temporary home is set, and no files are written.
    const Transcript transcript = runScript({}, script);
    EXPECT_EQ(transcript.status, 0);
    const std::string& out = transcript.out;
    std::size_t at = 0;
    for (const auto& entry : entries) {
        SCOPED_TRACE(entry.command);
        // The echo is matched up to its newline, so "tap vu" cannot match "tap vu中心". The search
        // starts from the previous entry's echo, so the array order must match the script order.
        at = out.find("> " + std::string(entry.command) + "\n", at);
        ASSERT_NE(at, std::string::npos) << out;
        // The first "screen: " line after the echo must be the expected class. A later match of
        // that class alone would not pass.
        EXPECT_EQ(out.find("screen: " + std::string(entry.screen) + "\n", at), out.find("screen: ", at)) << out;
    }
    // `at` still holds the last entry's echo, so the invite-code screen must appear after the
    // scanner was left.
    EXPECT_NE(out.find("screen: InviteCodeViewController\n", at), std::string::npos) << out;
    EXPECT_EQ(out.find("tap: "), std::string::npos) << out;
}
