/*
 * Runs one runner script that opens a vote item from the first news channel while signed out. It
 * then signs in and, on the activities screen, removes a favourite with a swipe. Last, it opens a
 * sign-up activity and its sign-up form. The transcript is then searched for the screens, page
 * addresses, toast and request field these steps should produce.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/app/RunnerScript.h"

namespace {

// The check on the exit status does not stop the test, so the transcript is still returned and
// searched even after a failed run.
std::string activityTranscriptOf(const std::string& script)
{
    auto transcript = runScript({}, script);
    EXPECT_EQ(transcript.status, 0);
    return transcript.out;
}

bool activityHas(const std::string& transcript, const std::string& text)
{
    return transcript.find(text) != std::string::npos;
}

} // namespace

TEST(AppRunnerActivityTest, APersonOpensAVoteFromTheNewsAndTheirActivitiesWithASignUp)
{
    // The wait lines move the run on by the given seconds, so replies and screen changes land
    // before the next command or dump.
    const std::string t = activityTranscriptOf("wait 4\n"
                                               // The vote item far down the first news channel.
                                               "scroll 1500\nwait 1\ntapclass NewsListCell 4\nwait 2\nscreen\n"
                                               "back\nwait 1\n"
                                               "login\nwait 1\ntap 请输入用户名\ntype 13800138000\ntap 请输入密码\n"
                                               "type quelmora1\ntap logInImg\nwait 2\n"
                                               "open MyActivitieViewController\nwait 2\n"
                                               "swipe 城市新地标投票\nwait 0.5\ntap 取消收藏\nwait 0.5\nscreen\n"
                                               "received DeleteCollection\n"
                                               "tap 参与活动\nwait 2\n"
                                               "tap 滨江亲子徒步\nwait 2\nscreen\n"
                                               "tap 报  名\nwait 2\nscreen\n"
                                               "quit\n");
    EXPECT_TRUE(activityHas(t, "screen: FoundVoteViewController\n")) << t;
    // The vote page was opened before signing in, so its address ends in an empty Token value,
    // which the closing quote here pins.
    EXPECT_TRUE(activityHas(t, "/vote/Vote/Detail.html?Id=301&Token=\"")) << t;
    EXPECT_TRUE(activityHas(t, "toast: \"操作成功\"")) << t;
    // Printed by the received command as one field of the DeleteCollection request that the
    // favourite's removal sent.
    EXPECT_TRUE(activityHas(t, "  TypeIndex=89\n")) << t;
    EXPECT_TRUE(activityHas(t, "screen: FoundSignUpViewController\n")) << t;
    // The activity page is opened after sign-in, so this check leaves the Token value open.
    EXPECT_TRUE(activityHas(t, "/vote/Activity/Detail.html?Id=88&Token=")) << t;
    EXPECT_TRUE(activityHas(t, "screen: FoundUpViewController\n")) << t;
    EXPECT_TRUE(activityHas(t, "Label (87.5,0,200,44) \"报 名\"")) << t;
}
