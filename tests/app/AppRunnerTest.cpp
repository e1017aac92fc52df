#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/foundation/AppPaths.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/testing/TempHome.h"
#include "tests/app/RunnerScript.h"

namespace {

TEST(AppRunnerTest, RunsAScriptInAKeptHomeAgainstTheStandInServerUntilQuit)
{
    platform::testing::TempHome home;
    platform::UserDefaults::standard().setString("newsFontFlg", "big");
    platform::UserDefaults::standard().setObject("iRate", 3);
    runner::RunnerOptions options;
    options.homeDir = home.path();

    auto transcript = runScript(options,
                                "defaults newsFontFlg\n"
                                "defaults iRate\n"
                                "defaults Nothing\n"
                                "\n"
                                "frobnicate now\n"
                                "tap Nothing shows this\n"
                                "wait soon\n"
                                "wait 0.01\n"
                                "quit\n"
                                "defaults newsFontFlg\n");

    EXPECT_EQ(transcript.status, 0);
    EXPECT_EQ(transcript.out,
              "> defaults newsFontFlg\nbig\n"
              "> defaults iRate\n4\n"
              "> defaults Nothing\ndefaults: no value for \"Nothing\"\n"
              "> \n"
              "> frobnicate now\nunknown command \"frobnicate\" (commands: screen, tap, tapclass, type, return, back, tab, alert, "
              "sheet, pulldown, pullup, wait, defaults, events, location, push, devicetoken, login, open, photo, received, "
              "shot, share, openurl, link, pay, scroll, swipe, scan, quit)\n"
              "> tap Nothing shows this\ntap: no visible view shows \"Nothing shows this\"\n"
              "> wait soon\nwait: give a number of seconds, e.g. wait 1.5\n"
              "> wait 0.01\n"
              "> quit\n");
    EXPECT_NE(transcript.err.find("stand-in server with the sample data at http://127.0.0.1:"), std::string::npos);
    EXPECT_NE(transcript.err.find("home " + home.path().string()), std::string::npos);
    // The runner's server is gone with it, and so are its settings.
    EXPECT_EQ(platform::Settings::value("CmsWebApiBaseUrl"), "http://127.0.0.1:8080/webapi/");
}

TEST(AppRunnerTest, ASettingsFileReplacesTheStandInServerAndABadOneStopsTheRun)
{
    platform::testing::TempHome home;
    auto settings = home.path() / "settings.json";
    std::ofstream(settings) << R"({"CmsWebApiBaseUrl": "http://127.0.0.1:9/webapi/"})";
    auto broken = home.path() / "broken.json";
    std::ofstream(broken) << R"(["not", "an", "object"])";

    runner::RunnerOptions options;
    options.homeDir = home.path();
    options.settingsFile = settings;
    auto good = runScript(options, "quit\n");
    EXPECT_EQ(good.status, 0);
    EXPECT_EQ(good.err.find("stand-in server"), std::string::npos);

    for (const auto& file : {broken, home.path() / "missing.json"}) {
        options.settingsFile = file;
        auto bad = runScript(options, "quit\n");
        EXPECT_EQ(bad.status, 1);
        EXPECT_EQ(bad.out, "");
        EXPECT_NE(bad.err.find(file.string() + " is not a readable JSON object of settings"), std::string::npos);
    }
}

} // namespace

TEST(AppRunnerTest, TheSampleReaderLogsInAndTheNextRunInTheSameHomeSignsInAgain)
{
    platform::testing::TempHome home;
    runner::RunnerOptions options;
    options.homeDir = home.path();
    // The sample launch advert covers the screen for its first 3 seconds.
    const std::string login = "wait 4\nlogin\nwait 1\ntap 请输入用户名\ntype 13800138000\ntap 请输入密码\ntype quelmora1\n"
                              "tap logInImg\nwait 2\ndefaults loginToken\nquit\n";
    auto first = runScript(options, login);
    EXPECT_NE(first.out.find("> defaults loginToken\nc0ffee15-sample-token-13800138000\n"), std::string::npos) << first.out;
    EXPECT_EQ(first.out.find(": no "), std::string::npos) << first.out;

    // A wrong password left in the keychain would keep the next run signed out.
    platform::UserDefaults::standard().setString("loginToken", "");
    auto second = runScript(options, "wait 2\ndefaults loginToken\nquit\n");
    EXPECT_NE(second.out.find("> defaults loginToken\nc0ffee15-sample-token-13800138000\n"), std::string::npos)
        << second.out;
}
