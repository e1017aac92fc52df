#include <gtest/gtest.h>

#include <string>

#include "devserver/DevServer.h"
#include "tests/app/RunnerScript.h"

TEST(AppRunnerLaunchTest, LaunchesIntoTheTabFrameWithTheSampleChannels)
{
    const Transcript run = runScript({}, "screen\ndefaults ColumnXMlData\nquit\n");
    ASSERT_EQ(run.status, 0);
    const std::string& transcript = run.out;
    EXPECT_NE(transcript.find("screen: MainClassViewController\n"), std::string::npos);
    // The tab buttons in their order, each on its own line of the dump.
    std::size_t at = 0;
    for (const char* title : {"新 闻", "服 务", "淘 城", "发 现", "我 的"}) {
        at = transcript.find(std::string("49) \"") + title + "\"", at);
        ASSERT_NE(at, std::string::npos) << title;
    }
    EXPECT_NE(transcript.find(R"("Name":"城市生活")"), std::string::npos);
}

TEST(AppRunnerLaunchTest, NewsTabSwitchesChannelsAndOpensTheChannelEditor)
{
    // The launch advert lies over everything for its three seconds first.
    const Transcript run = runScript({}, "wait 3.6\ntap 本地\ntapclass YGArrow\nwait 1\nscreen\ntapclass NoSuchView\nquit\n");
    ASSERT_EQ(run.status, 0);
    const std::string& transcript = run.out;
    EXPECT_NE(transcript.find("offset=375,0 page=1"), std::string::npos) << transcript;
    EXPECT_NE(transcript.find("\"我的频道\""), std::string::npos) << transcript;
    EXPECT_NE(transcript.find("\"点击添加频道\""), std::string::npos) << transcript;
    EXPECT_NE(transcript.find("tapclass: no visible view of the class \"NoSuchView\" at 0\n"), std::string::npos);
}

TEST(AppRunnerLaunchTest, TheNewsTabPagesThroughAChannelAndOpensATappedRow)
{
    // 春季招聘会本周六举行 is the first article of the sample channel's second
    // page; the pull-up leaves the list at its end, where the live report shows.
    const Transcript run = runScript({}, "wait 3\npullup\nwait 2\nscreen\ntap 直播中｜马拉松赛事实况\nwait 1\nscreen\nquit\n");
    ASSERT_EQ(run.status, 0);
    const std::string& transcript = run.out;
    EXPECT_EQ(transcript.find("pullup:"), std::string::npos) << transcript;
    EXPECT_EQ(transcript.find("tap:"), std::string::npos) << transcript;
    auto tapped = transcript.find("> tap ");
    EXPECT_LT(transcript.find("\"春季招聘会本周六举行\""), tapped) << transcript;
    EXPECT_NE(transcript.find("screen: LiveComViewController\n", tapped), std::string::npos) << transcript;
}

TEST(AppRunnerLaunchTest, AWaitRunsItsSecondsAfterTheRepliesUnderWaySoALateAdvertIsGoneAtItsEnd)
{
    // The advert's reply comes after the script has begun, as it may on a busy
    // machine: its three seconds still end within the first `wait 3`, as on a
    // quiet machine, and the pull-up reaches the list beneath.
    SampleStandIn standIn;
    devserver::DevServer& server = standIn.server();
    server.delay("/webapi/Article/TouchNews", 1.5);

    const Transcript run = runScript(standIn.options(), "wait 3\nscreen\npullup\nwait 2\nscreen\nquit\n");
    ASSERT_EQ(run.status, 0);
    const std::string& transcript = run.out;
    const auto pulled = transcript.find("> pullup\n");
    ASSERT_NE(pulled, std::string::npos) << transcript;
    // The advert was asked for, answered late, and gone before the pull.
    EXPECT_EQ(server.requestCount("/webapi/Article/TouchNews"), 1U);
    EXPECT_EQ(transcript.find("newsSkipImg"), std::string::npos) << transcript;
    EXPECT_EQ(transcript.find("pullup:"), std::string::npos) << transcript;
    EXPECT_NE(transcript.find("\"春季招聘会本周六举行\"", pulled), std::string::npos) << transcript;
}
