#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "app/AppRunner.h"
#include "app/LineReader.h"
#include "devserver/BaseUrlOverrides.h"
#include "devserver/DevServer.h"
#include "devserver/SampleRoutes.h"
#include "platform/foundation/AppPaths.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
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
                                "tap\n"
                                "# a comment: no command\n"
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
              "shot, share, openurl, link, pay, scroll, swipe, scan, use, quit)\n"
              "> tap Nothing shows this\ntap: no visible view shows \"Nothing shows this\"\n"
              "> tap\ntap: give the text a view shows or #TAG, e.g. tap 新 闻\n"
              "> # a comment: no command\n"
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

// The runner points the app at its stand-in once, at the start, from what it
// reads there: the settings file's addresses, and a kept home's port of the
// stand-in, where the home's stored addresses point. A run whose read of
// either fails ends there, saying so, rather than launching with addresses
// left elsewhere: overrides missing the file's addresses, which the next read
// that passes would leave on the outlet's own servers, or stored addresses
// on a port another program may hold.
TEST(AppRunnerTest, ARunThatCannotReadWhereItsAddressesPointEndsBeforeTheLaunch)
{
    platform::testing::TempHome home;
    const auto bundle = home.path() / "bundle";
    const auto settings = bundle / "settings.json";
    const auto keptHome = home.path() / "kept";
    const auto standIn = keptHome / "stand-in.json";
    struct Case {
        const char* name;
        // The folder made, in place of the file or holding none.
        std::filesystem::path folder;
        // A run on a kept home with the real bundle, else one on a fresh
        // home with the bundle of the folder `bundle`.
        bool keptHome;
        std::string said;
    };
    const Case cases[] = {
        {"no settings file", bundle, false, "the settings file " + settings.string() + " cannot be read"},
        {"a folder in place of the settings file", settings, false,
         "the settings file " + settings.string() + " cannot be read"},
        {"a folder in place of the home's stand-in file", standIn, true, "cannot read " + standIn.string()},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        std::filesystem::remove_all(bundle);
        std::filesystem::remove_all(keptHome);
        std::filesystem::create_directories(row.folder);
        // A row of the settings file reads a bundle of its own.
        if (!row.keptHome)
            ::setenv("QUELMORA_RESOURCES", bundle.c_str(), 1);
        platform::Settings::reset();
        runner::RunnerOptions options;
        if (row.keptHome)
            options.homeDir = keptHome;
        const Transcript run = runScript(options, "screen\nquit\n");
        ::unsetenv("QUELMORA_RESOURCES");
        platform::Settings::reset();

        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find(row.said), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find("stand-in server with the sample data"), std::string::npos) << run.err;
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
    // Each sign-in is a session of its own, named by a random token.
    auto tokenOf = [](const std::string& out) {
        const std::string mark = "> defaults loginToken\n";
        const auto at = out.find(mark);
        return at == std::string::npos ? std::string() : out.substr(at + mark.size(), out.find('\n', at + mark.size()) - at - mark.size());
    };
    auto first = runScript(options, login);
    const std::string firstToken = tokenOf(first.out);
    EXPECT_EQ(firstToken.size(), 32u) << first.out;
    EXPECT_EQ(firstToken.find_first_not_of("0123456789abcdef"), std::string::npos) << first.out;
    EXPECT_EQ(first.out.find(": no "), std::string::npos) << first.out;

    // A wrong password left in the keychain would keep the next run signed out.
    platform::UserDefaults::standard().setString("loginToken", "");
    auto second = runScript(options, "wait 2\ndefaults loginToken\nquit\n");
    const std::string secondToken = tokenOf(second.out);
    EXPECT_EQ(secondToken.size(), 32u) << second.out;
    EXPECT_NE(secondToken, firstToken);
}

namespace {

// An output that notes when each of its lines was finished, on the real clock.
class TimedLines : public std::streambuf {
public:
    struct Line {
        std::string text;
        double at;
    };
    std::vector<Line> lines;

    double at(const std::string& text) const
    {
        for (const auto& line : lines)
            if (line.text == text)
                return line.at;
        return -1;
    }

protected:
    int overflow(int c) override
    {
        if (c == traits_type::eof())
            return c;
        current_ += static_cast<char>(c);
        if (c == '\n') {
            lines.push_back({current_, platform::Clock::monotonic()});
            current_.clear();
        }
        return c;
    }

private:
    std::string current_;
};

} // namespace

TEST(AppRunnerTest, CommandsTypedIntoALivePipeRunWithoutWaitingForTheNextLine)
{
    platform::testing::TempHome home;
    runner::RunnerOptions options;
    options.homeDir = home.path();
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    auto lines = runner::LineReader::fromFileDescriptor(pipeEnds[0]);
    // The thread that waits for the person's next line is the runner's, not work of the app's.
    EXPECT_EQ(platform::Thread::runningCount(), 0);

    // The input stays open, as a person's terminal does, while the commands run.
    const std::string typed = "wait 4\n# the launch advert has gone; a comment does nothing\nwait 0.5\nquit\n";
    ASSERT_EQ(::write(pipeEnds[1], typed.data(), typed.size()), static_cast<ssize_t>(typed.size()));
    TimedLines timed;
    std::ostream out(&timed);
    std::ostringstream err;
    int status = -1;
    {
        runner::AppRunner app(options);
        status = app.run(*lines, out, err, false);
    }
    ::close(pipeEnds[1]);

    EXPECT_EQ(status, 0);
    std::vector<std::string> echoed;
    for (const auto& line : timed.lines)
        echoed.push_back(line.text);
    EXPECT_EQ(echoed, (std::vector<std::string>{"> wait 4\n", "> # the launch advert has gone; a comment does nothing\n",
                                                "> wait 0.5\n", "> quit\n"}));
    // Once the app is idle, half a second's wait takes about that, not ten seconds more.
    const double waited = timed.at("> quit\n") - timed.at("> wait 0.5\n");
    EXPECT_GE(waited, 0.5);
    EXPECT_LT(waited, 5.0);
}

TEST(AppRunnerTest, TapFindsAButtonByTheCaptionOfItsPictureAndSaysWhenATapFallsOnNothingThatTakesIt)
{
    // Each of these buttons shows only a picture with the caption drawn in it.
    auto transcript = runScript({}, "wait 4\nlogin\nwait 0.3\n"
                                    // The screen's title shows "登  录" too, but takes no taps.
                                    "tapclass Label 2\n"
                                    "tap 登  录\nwait 0.3\nscreen\nalert 确定\n"
                                    "tap 注册\nwait 0.3\nscreen\nback\nwait 0.3\nback\nwait 0.3\n"
                                    // A list's progress overlay takes the taps until a second after
                                    // its reply: the second wait starts once the reply is in.
                                    "tab 3\nwait 1\ntap 积分商城\nwait 1\nwait 1.5\nscreen\nback\nwait 0.3\n"
                                    "tap 城市活动\nwait 1\nwait 1.5\nscreen\nback\nwait 0.3\n"
                                    // The comments of an article ask for a login first.
                                    "tab 0\nwait 0.3\ntap 霁川地铁三号线今日开通试运营\nwait 0.5\ntap NewsDetImg3\nwait 0.5\n"
                                    "tap 请输入用户名\ntype 13800138000\ntap 请输入密码\ntype quelmora1\n"
                                    "tap 登  录\nwait 1\nwait 1\n"
                                    "tap NewsDetImg3\nwait 1\nscreen\ntap 写评论…\nwait 0.3\nscreen\nquit\n");
    EXPECT_EQ(transcript.status, 0);
    const std::string& out = transcript.out;
    EXPECT_NE(out.find("> tapclass Label 2\ntapclass: the tap on the Label lands on a NavigationBar, which takes no taps; "
                       "nothing happens\n> tap 登  录\n"),
              std::string::npos)
        << out;
    EXPECT_EQ(out.find("takes no taps", out.find("> tap 登  录")), std::string::npos) << out;
    EXPECT_EQ(out.find("no visible view"), std::string::npos) << out;
    // The login button asks for the empty fields, then signs in; the others
    // open their screens, and the comment list's input its panel.
    EXPECT_NE(out.find("alert: \"提示\" \"输入框不能为空\""), std::string::npos) << out;
    std::size_t at = 0;
    for (const char* shown : {"screen: RegistViewController\n", "screen: OrangeCoinStoreViewController\n",
                              "screen: FoundActiveViewController\n", "screen: ComListViewController\n",
                              "> tap 写评论…\n", "\"发送\""}) {
        at = out.find(shown, at);
        ASSERT_NE(at, std::string::npos) << shown << out;
    }
}

TEST(AppRunnerTest, AWaitLetsAToastGoHoweverLateTheReplyThatShowedItCame)
{
    // A quiet machine has the sign-in's reply at once, and two seconds later
    // its toast "登录成功" has gone. Here the stand-in answers late, as a busy
    // machine may: within the wait's two seconds, and after them.
    for (double lateBy : {1.5, 3.0}) {
        SCOPED_TRACE(lateBy);
        SampleStandIn standIn;
        standIn.server().delay("/api/Auth/CheckUserPWD", lateBy);
        auto transcript = runScript(standIn.options(), "wait 4\nlogin\nwait 1\ntap 请输入用户名\ntype 13800138000\n"
                                             "tap 请输入密码\ntype quelmora1\ntap logInImg\nwait 2\ntab 2\nscreen\nquit\n");
        EXPECT_EQ(transcript.status, 0);
        const std::string& out = transcript.out;
        EXPECT_NE(out.find("> tab 2\n> screen\nscreen: DuzedudaZozaCViewController\n"), std::string::npos) << out;
        EXPECT_EQ(out.find("toast"), std::string::npos) << out;
    }
}
