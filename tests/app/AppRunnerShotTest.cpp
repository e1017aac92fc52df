#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/graphics/Image.h"
#include "platform/testing/TempHome.h"
#include "platform/foundation/Text.h"
#include "tests/app/RunnerScript.h"

TEST(AppRunnerShotTest, ShotWritesTheWindowAsAPngAtTheScaleAsked)
{
    platform::testing::TempHome home;
    runner::RunnerOptions options;
    options.homeDir = home.path();
    std::string sharp = (home.path() / "home.png").string();
    std::string points = (home.path() / "home points.png").string();
    std::string nowhere = (home.path() / "no such folder" / "x.png").string();

    // The sample launch advert covers the screen for its first 3 seconds.
    auto run = runScript(options, "wait 4\nshot " + sharp + "\nshot " + points + " 1\nshot " + sharp + " 0\nshot\nshot " +
                                      nowhere + "\nshot home.png x\nquit\n");

    EXPECT_NE(run.out.find("> shot " + sharp + "\nshot: " + sharp + " (750 x 1334 pixels)\n"), std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("shot: " + points + " (375 x 667 pixels)\n"), std::string::npos) << run.out;
    // Each wrong use answers in one line that says what is wrong.
    const std::string usage = "e.g. shot home.png or shot home.png 2 (a scale above 0, at most 4)\n";
    EXPECT_NE(run.out.find("> shot " + sharp + " 0\nshot: the scale 0 is out of range; " + usage), std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("> shot\nshot: give a file to write; " + usage), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("> shot home.png x\nshot: the scale \"x\" is not a number; " + usage + "> quit"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("shot: could not write " + nowhere + "\n"), std::string::npos) << run.out;

    auto picture = platform::Image::contentsOfFile(points);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->pixelWidth(), 375);
    EXPECT_EQ(picture->pixelHeight(), 667);
    // The news home: the bar in one strong colour up to the top of the
    // screen, the light tab bar along the foot.
    auto bar = picture->pixelAt(3, 40);
    EXPECT_EQ(picture->pixelAt(3, 3), bar);
    EXPECT_GT(std::max({bar.red, bar.green, bar.blue}) - std::min({bar.red, bar.green, bar.blue}), 100);
    EXPECT_GT(picture->pixelAt(3, 664).red, 230);
    auto big = platform::Image::contentsOfFile(sharp);
    ASSERT_TRUE(big);
    EXPECT_EQ(big->pixelWidth(), 750);
}

TEST(AppRunnerShotTest, TheKeyboardDrawnIsTheOneTheFieldAsksFor)
{
    platform::testing::TempHome home;
    runner::RunnerOptions options;
    options.homeDir = home.path();
    struct Case {
        const char* before;  // the commands that lead to the field
        const char* field;
        bool digits;  // a pad of digits, three keys a row, else a letter keyboard
    };
    const Case cases[] = {
        {"wait 4\nlogin\nwait 1\n", "请输入用户名", true},
        {"", "请输入密码", false},
        {"tap 注册\nwait 1\n", "请输入手机号", true},
        {"", "请输入验证码", true},
        {"", "请输入确认密码", false},
        // The tip form's phone number takes the phone's pad.
        {"open BaoliaoViewController\nwait 1\n", "联系电话", true},
    };
    std::string script;
    for (std::size_t i = 0; i < std::size(cases); ++i)
        script += std::string(cases[i].before) + "tap " + cases[i].field + "\nshot " +
                  (home.path() / (std::to_string(i) + ".png")).string() + " 1\n";
    const auto run = runScript(options, script + "quit\n");
    EXPECT_EQ(run.status, 0);

    // The keyboard's first row of keys, 478 points down: the letter keyboard
    // has a gap between its first two keys at x 37 and a key at x 125, the pad
    // of digits a key at x 37 and the gap between its first two columns at 125.
    const platform::Image::Pixel key{255, 255, 255, 255};
    const platform::Image::Pixel gap{209, 213, 219, 255};
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].field);
        auto shot = platform::Image::contentsOfFile((home.path() / (std::to_string(i) + ".png")).string());
        ASSERT_TRUE(shot) << run.out;
        EXPECT_EQ(shot->pixelAt(37, 478), cases[i].digits ? key : gap);
        EXPECT_EQ(shot->pixelAt(125, 478), cases[i].digits ? gap : key);
    }
}

namespace {

// The pixels of a picture in the red of the 🟥 emoji.
int redPixels(const platform::Image& picture)
{
    int red = 0;
    for (int y = 0; y < picture.pixelHeight(); ++y)
        for (int x = 0; x < picture.pixelWidth(); ++x) {
            const auto p = picture.pixelAt(x, y);
            red += p.red > 200 && p.green < 80 && p.blue < 80;
        }
    return red;
}

} // namespace

TEST(AppRunnerShotTest, WhatIsTypedAtTheEndOfALongTextInABoxOfSeveralLinesShowsWhileItIsEdited)
{
    platform::testing::TempHome home;
    runner::RunnerOptions options;
    options.homeDir = home.path();
    std::string longText;
    while (longText.size() < 300 * 3)
        longText += "霁川地铁三号线今日开通试运营，";
    longText = platform::text::utf16Prefix(longText, 300);
    struct Case {
        const char* name;
        const char* before; // the commands that lead to the box, from where the last case left
    };
    const Case cases[] = {
        {"the article's comment panel", "wait 4\nlogin\nwait 1\ntap 请输入用户名\ntype 13800138000\ntap 请输入密码\n"
                                        "type quelmora1\ntap 登  录\nwait 2\ntap 霁川地铁三号线今日开通试运营\nwait 1\n"
                                        "tap NewsDetImg3\nwait 1\ntap 写评论…\nwait 0.5\n"},
        {"the order form's message to the shop", "tap 取消\nwait 0.5\nback\nwait 0.5\nback\nwait 0.5\ntab 2\nwait 2\n"
                                                 "scroll 500\nwait 1\ntap 霁川山茶油礼盒\nwait 2\n"
                                                 "link quelmora://app.quelmora.local/SnapUp?id=1001\nwait 2\n"
                                                 "tap 给店铺留言\nwait 0.5\n"},
    };
    auto picture = [&](std::size_t i, const char* when) { return (home.path() / (std::to_string(i) + when)).string(); };
    std::string script;
    for (std::size_t i = 0; i < std::size(cases); ++i)
        script += std::string(cases[i].before) + "type " + longText + "\nshot " + picture(i, "typed.png") +
                  "\ntype 🟥🟥🟥🟥🟥🟥\nshot " + picture(i, "squares.png") + "\n";
    const auto run = runScript(options, script + "quit\n");
    EXPECT_EQ(run.status, 0);

    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        const auto typed = platform::Image::contentsOfFile(picture(i, "typed.png"));
        const auto squares = platform::Image::contentsOfFile(picture(i, "squares.png"));
        ASSERT_TRUE(typed && squares) << run.out;
        // Six squares of 16 or 12 points at two pixels a point: over a thousand red pixels.
        EXPECT_GT(redPixels(*squares) - redPixels(*typed), 1000) << run.out;
    }
}
