#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/graphics/Image.h"
#include "platform/testing/TempHome.h"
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
