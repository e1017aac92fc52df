#include <gtest/gtest.h>

#include <string>

#include "tests/app/RunnerScript.h"

TEST(AppRunnerDiscoverTest, APersonOpensTheDiscoverTabsActivitiesAndChoosesACity)
{
    // The hot activities are the first three of the sample city activities: a
    // vote, a sign-up and a vote. Their pages hide the navigation bar and go
    // back through the back button of their own top bar, tapped by name or by
    // the runner's back.
    const Transcript run = runScript(
        {}, "wait 3.6\ntab 3\nwait 2\nscreen\nscroll 300\nwait 1\n"
            "tap 霁川十大特色小吃评选\nwait 1\nscreen\ntap leftBack\nwait 1\n"
            "tap 周末亲子农场采摘\nwait 1\nscreen\nback\nwait 1\nscroll -300\nwait 1\n"
            "tap foundPageImg2\nwait 2\nscreen\nback\nwait 2\n"
            "open CityViewController\nwait 1\ntap   安庆\nwait 1\nscreen\ndefaults defaultcityname\nquit\n");
    ASSERT_EQ(run.status, 0);
    const std::string& transcript = run.out;
    for (const char* refused : {"tap:", "back:", "open:", "scroll:"})
        EXPECT_EQ(transcript.find(refused), std::string::npos) << refused << "\n" << transcript;

    auto tab = transcript.find("screen: FoundViewController\n");
    ASSERT_NE(tab, std::string::npos) << transcript;
    for (const char* shown : {"\"推荐新闻\"", "\"身边服务\"", "\"更多分类\"", "\"热门活动\"", "image=foundPageImg2"})
        EXPECT_NE(transcript.find(shown, tab), std::string::npos) << shown;
    auto vote = transcript.find("> tap 霁川十大特色小吃评选");
    EXPECT_NE(transcript.find("screen: FoundVoteViewController\n", vote), std::string::npos) << transcript;
    auto signUp = transcript.find("> tap 周末亲子农场采摘");
    EXPECT_NE(transcript.find("screen: FoundSignUpViewController\n", signUp), std::string::npos) << transcript;
    auto activities = transcript.find("> tap foundPageImg2");
    auto listed = transcript.find("screen: FoundActiveViewController\n", activities);
    ASSERT_NE(listed, std::string::npos) << transcript;
    EXPECT_NE(transcript.find("\"城西公园晨跑团招募\"", listed), std::string::npos) << transcript;
    auto chosen = transcript.find("> tap   安庆");
    EXPECT_NE(transcript.find("screen: FoundViewController\n", chosen), std::string::npos) << "the chooser closes";
    EXPECT_NE(transcript.find("安庆", transcript.find("> defaults defaultcityname")), std::string::npos) << transcript;
}
