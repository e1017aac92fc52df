/*
 * Drives the app through a runner script that opens the tip form, signs in when the submit asks
 * for it, picks photos from the album picker and submits the filled form, then reads the
 * transcript that runScript returns and a screenshot of the picker. Each command is echoed as ">
 * command" ahead of what it prints, so checks that must fall inside one screen dump are bounded by
 * the next echo's position. Error lines start with their command's name, so finding no "tap: " or
 * "tapclass: " line shows that every such step found its target.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/graphics/Image.h"
#include "platform/testing/TempHome.h"
#include "tests/app/RunnerScript.h"

TEST(AppRunnerTipTest, APersonSendsATipWithAPhotoAndTheServerReceivesTheArchive)
{
    platform::testing::TempHome home;
    const auto picture = home.path() / "street.png";
    // A 400 x 300 blue PNG is written before the script runs; its path feeds the later photo
    // commands, and the one for missing.png must be refused.
    std::ofstream(picture, std::ios::binary) << platform::Image::filled(400, 300, platform::Color::blue())->pngData();
    runner::RunnerOptions options;
    // The runner gets the temporary home, which is the same folder the picture and the picker
    // screenshot paths point into.
    options.homeDir = home.path();

    // The sample launch advert covers the screen for its first 3 seconds.
    const std::string script = "wait 4\n"
                               "open BaoliaoViewController\n"
                               "wait 1\n"
                               "tap 提交\n"
                               "wait 1\n"
                               "tap 请输入用户名\ntype 13800138000\ntap 请输入密码\ntype quelmora1\ntap logInImg\n"
                               "wait 2\n"
                               "tap 相册选取\n"
                               "wait 1\n"
                               "screen\n"
                               "shot " + (home.path() / "picker.png").string() + " 1\n"
                               "photo " + (home.path() / "missing.png").string() + "\n"
                               "photo " + picture.string() + "\n"
                               "wait 1\n"
                               "photo " + picture.string() + "\n"
                               // A picture on offer is chosen by a tap, and the picker can be left empty-handed.
                               "tap 相册选取\nwait 1\ntapclass Button 0\nwait 1\n"
                               "tap 相册选取\nwait 1\ntap 取消\nwait 1\nscreen\n"
                               "tap 姓名\ntype 张三\n"
                               "tap 联系电话\ntype 13800138000\n"
                               "tap 报料标题\ntype 路灯坏了\n"
                               "tap 报料内容\ntype 东街的路灯不亮\n"
                               "tap 提交\n"
                               "wait 2\n"
                               "received Article/ApplyArticle\n"
                               "open NoSuchScreen\n"
                               "quit\n";
    const Transcript transcript = runScript(options, script);
    EXPECT_EQ(transcript.status, 0);
    const std::string& out = transcript.out;
    // The picker shows its title, its cancel button and the pictures on offer.
    const auto picker = out.find("screen: ImagePickerController\n");
    // ASSERT rather than EXPECT, because every later find starts from this position and npos would
    // make them meaningless.
    ASSERT_NE(picker, std::string::npos) << out;
    // The shot command's echo follows the picker's dump, so a find that is below pickerEnd lies
    // inside that dump.
    const auto pickerEnd = out.find("> shot", picker);
    EXPECT_LT(out.find("Label (70,20,235,44) \"照片\"", picker), pickerEnd) << out;
    EXPECT_LT(out.find("Button (315,20,60,44) \"取消\"", picker), pickerEnd) << out;
    // The first thumbnail button sits 2 points below its container's top and is 92.25 points
    // square.
    EXPECT_LT(out.find("Button (0,2,92.25,92.25)", picker), pickerEnd) << out;
    auto shot = platform::Image::contentsOfFile((home.path() / "picker.png").string());
    // The shot was taken at scale 1, so the pixel coordinates below are window points.
    ASSERT_TRUE(shot);
    // The light bar at the top, then the first picture: its sky and its land, not a white page.
    EXPECT_EQ(shot->pixelAt(10, 10), (platform::Image::Pixel{247, 247, 247, 255}));
    EXPECT_EQ(shot->pixelAt(10, 70), (platform::Image::Pixel{135, 190, 235, 255}));
    // 64 + 2 + 80 = 146 falls 80 points into the first 92.25-point thumbnail, in its lower band,
    // below the light bar and the 2-point gap.
    EXPECT_EQ(shot->pixelAt(10, 64 + 2 + 80), (platform::Image::Pixel{90, 160, 80, 255}));
    // Each of the two later pickers closed on its tap.
    EXPECT_EQ(out.find("tapclass: "), std::string::npos) << out;
    // Searching from the cancel tap's echo, the next dump must show the tip form again, so the
    // picker closed without a picture.
    EXPECT_NE(out.find("screen: BaoliaoViewController", out.find("> tap 取消")), std::string::npos) << out;
    EXPECT_NE(out.find("is not a readable PNG or JPEG picture"), std::string::npos) << out;
    // The second valid photo, sent a second after the first, must find no picker because the first
    // one closed it.
    EXPECT_NE(out.find("> photo " + picture.string() + "\nphoto: no photo picker or camera is showing\n"),
              std::string::npos)
        << "the picker closed with the first photo\n"
        << out;
    EXPECT_NE(out.find("POST /webapi/Article/ApplyArticle\n"
                       "  Nid="),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("  UserName=张三\n  Tel=13800138000\n  Subject=路灯坏了\n  Detail=东街的路灯不亮\n  Uid="),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("  ZipFile: file \"baoliao.zip\" (application/zip, "), std::string::npos) << out;
    EXPECT_NE(out.find("open: no screen of the class \"NoSuchScreen\" opens by name"), std::string::npos) << out;
    // Finding no "tap: " error line means every tap in the script found its target.
    EXPECT_EQ(out.find("tap: "), std::string::npos) << out;
}
