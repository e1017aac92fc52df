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
    std::ofstream(picture, std::ios::binary) << platform::Image::filled(400, 300, platform::Color::blue())->pngData();
    runner::RunnerOptions options;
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
                               "photo " + (home.path() / "missing.png").string() + "\n"
                               "photo " + picture.string() + "\n"
                               "wait 1\n"
                               "photo " + picture.string() + "\n"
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
    EXPECT_NE(out.find("is not a readable PNG or JPEG picture"), std::string::npos) << out;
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
    EXPECT_EQ(out.find("tap: "), std::string::npos) << out;
}
