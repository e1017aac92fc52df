/*
 * Signs in, opens the personal centre, signs in for the day and visits the coin store. It then
 * opens the exchange records. The transcript is cut at the echoes of the sign-in and store taps,
 * so the before and after values are each checked only in their own slice.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/app/RunnerScript.h"

namespace {

// A plain substring search of the transcript.
bool coinCentreHas(const std::string& transcript, const std::string& text)
{
    return transcript.find(text) != std::string::npos;
}

} // namespace

TEST(AppRunnerCoinCentreTest, AReaderSignsInForTheDayBrowsesTheStoreAndSeesPastExchanges)
{
    const Transcript run = runScript({}, "wait 4\n"
                                         "login\nwait 1\ntap 请输入用户名\ntype 13800138000\ntap 请输入密码\n"
                                         "type quelmora1\ntap logInImg\nwait 2\n"
                                         "open MyCenterViewController\nwait 2\nscreen\n"
                                         "tap 签到\nwait 2\nscreen\n"
                                         "tap vu商城\nwait 2\nscreen\nback\nwait 1\n"
                                         "tap 兑换记录\nwait 2\nscreen\nquit\n");
    // A failed run stops here, since every later slice relies on its output.
    ASSERT_EQ(run.status, 0);
    const std::string& t = run.out;
    // Refusals print ": no ", for example when no visible view shows the given text, so none of
    // the taps may have been refused.
    EXPECT_FALSE(coinCentreHas(t, ": no ")) << t;
    // Before the sign-in: the reader's coins, the sign-in button and its hint.
    const auto signIn = t.find("> tap 签到");
    ASSERT_NE(signIn, std::string::npos) << t;
    // Everything printed before the sign-in tap's echo; the first screen dump falls in here.
    const std::string before = t.substr(0, signIn);
    EXPECT_TRUE(coinCentreHas(before, "\"5000\"")) << t;
    EXPECT_TRUE(coinCentreHas(before, "\"每天签到可领取vu\"")) << t;
    // After it: ten coins more, today's ten and the signed-in look.
    const auto store = t.find("> tap vu商城");
    // The slice runs from the sign-in tap to the store tap's echo, so it holds only the dump taken
    // after signing in.
    const std::string after = t.substr(signIn, store - signIn);
    // The balance moves from the earlier 5000 to 5010, which is the ten coins checked on the next
    // line added once.
    EXPECT_TRUE(coinCentreHas(after, "\"5010\"")) << t;
    EXPECT_TRUE(coinCentreHas(after, "\"10\"")) << t;
    EXPECT_TRUE(coinCentreHas(after, "\"已经签到啦,明天再来吧!\"")) << t;
    // The store's goods, then the reader's past exchanges.
    EXPECT_TRUE(coinCentreHas(t, "screen: OrangeCoinStoreViewController\n")) << t;
    EXPECT_TRUE(coinCentreHas(t, "\"换购中\"")) << t;
    const auto records = t.find("screen: MyRecordViewController\n");
    ASSERT_NE(records, std::string::npos) << t;
    // Both items are looked for only after the records screen appears.
    EXPECT_TRUE(coinCentreHas(t.substr(records), "\"霁川保温杯\"")) << t;
    EXPECT_TRUE(coinCentreHas(t.substr(records), "\"霁川影城观影券\"")) << t;
}
