/*
 * Signs in and works through the four favourite tabs, removing one news item and one shop by
 * swipe. The final dump must show the last tab selected with its goods. The delete request's
 * fields are also checked.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/app/RunnerScript.h"

TEST(AppRunnerFavouritesTest, APersonSeesAndRemovesFavouritesInTheFourTabs)
{
    // Each swipe uncovers a row's delete action, which the following tap presses; the two removals
    // are made in different tabs.
    auto transcript = runScript({}, "wait 4\n"
                                    "login\nwait 1\ntap 请输入用户名\ntype 13800138000\ntap 请输入密码\n"
                                    "type quelmora1\ntap logInImg\nwait 2\n"
                                    "open MyCollectViewController\nwait 2\n"
                                    "swipe 霁川地铁三号线今日开通试运营\ntap 取消收藏\nwait 2\n"
                                    "tap 政务\nwait 2\n"
                                    "tap 店铺\nwait 2\n"
                                    "swipe 霁川山茶油坊\ntap 删除\nwait 2\n"
                                    "tap 商品\nwait 2\n"
                                    "screen\n"
                                    "received Article/DeleteCollection\n"
                                    "quit\n");
    EXPECT_EQ(transcript.status, 0);
    const std::string& out = transcript.out;
    // The tab and goods checks search only from the screen dump onward.
    auto screen = out.find("screen: MyCollectViewController\n");
    ASSERT_NE(screen, std::string::npos) << out;
    EXPECT_NE(out.find("\"商品\" selected", screen), std::string::npos) << out;
    EXPECT_NE(out.find("\"霁川山茶油礼盒\"", screen), std::string::npos) << out;
    // These fields are searched in the whole transcript, where the received line prints the delete
    // request's fields.
    EXPECT_NE(out.find("  TypeIndex=1001\n"), std::string::npos) << out;
    EXPECT_NE(out.find("  TypeIndex=301\n"), std::string::npos) << out;
    EXPECT_NE(out.find("  TypeValue=1\n"), std::string::npos) << out;
}
