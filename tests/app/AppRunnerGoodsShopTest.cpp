/*
 * Signs in from the mall tab and opens the first recommended goods item, marks it as a favourite
 * and shares it. It then follows page links to the item's shop, the shop's review list, a map and
 * a phone call. Along the way it posts a review whose author must appear only in the second review
 * list. Each external action is checked as a recorded event line with its arguments.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/app/RunnerScript.h"

TEST(AppRunnerGoodsShopTest, APersonBuysIntoAGoodsPageItsShopItsReviewsAndItsMap)
{
    // The share line answers the pending share with code 200. The sheet lines press an action
    // sheet button by its title. The events line prints the calls the app made outward.
    const Transcript run = runScript({}, "wait 4\ntab 2\nwait 2\n"
                                         // Signed in, as a favourite needs.
                                         "login\nwait 1\ntap 请输入用户名\ntype 13800138000\ntap 请输入密码\n"
                                         "type quelmora1\ntap logInImg\nwait 2\n"
                                         "pullup\nwait 2\ntapclass RecommendCCell 0\nwait 2\nscreen\n"
                                         // The top bar's favourite, then its share to Weibo.
                                         "tapclass Button 2\nwait 0.2\nscreen\nwait 1\n"
                                         "tapclass Button 1\nwait 0.5\ntap 新浪微博\nwait 0.5\nshare 200\nwait 0.5\n"
                                         "link /ui/Merchant/DetailRead/301?Type=1&Name=%E5%BA%97&Img=x.jpg\nwait 2\n"
                                         "screen\n"
                                         "link quelmora://app.quelmora.local/MoreComments?id=301&type=1\nwait 2\n"
                                         "screen\nback\nwait 1\n"
                                         // The shop's comment field opens the review form.
                                         "tap 输入评论的内容\nwait 1\ntapclass Button 4\ntap 请输入人均消费\ntype 40\n"
                                         "tap 写下您的评价\ntype 油香\ntap 发表评论\nwait 2\nscreen\n"
                                         "link quelmora://app.quelmora.local/MoreComments?id=301&type=1\nwait 2\n"
                                         "screen\nback\nwait 1\n"
                                         "link quelmora://app.quelmora.local/Map?lng=120.15&lat=30.28&title=a&address=%E8%A5%BF%E6%B9%96\n"
                                         "wait 1\nscreen\ntap 导航\nsheet 使用系统自带地图导航\nback\nwait 1\n"
                                         "link quelmora://app.quelmora.local/CallTelephone?tel=0571-88886666\n"
                                         "sheet 0571-88886666\nevents\nquit\n");
    ASSERT_EQ(run.status, 0);
    const std::string& t = run.out;
    // No command in the run may have been refused.
    EXPECT_FALSE(has(t, ": no ")) << t;
    EXPECT_TRUE(has(t, "screen: DuzedudaZozaGoodsDetailViewController\n")) << t;
    EXPECT_TRUE(has(t, "toast: \"操作成功\"")) << t;
    EXPECT_TRUE(has(t, "share.answer {\"code\":200,\"platform\":\"sina\"}")) << t;
    EXPECT_TRUE(has(t, "screen: DuzedudaZozaShopsDetailViewController\n")) << t;
    // The shop's two sample reviews, then the reader's own above them.
    auto firstList = t.find("screen: DuzedudaZozaCommentListViewController\n");
    ASSERT_NE(firstList, std::string::npos) << t;
    auto posted = t.find("> tap 发表评论", firstList);
    // The first list shows the sample reviews' per-person price, which the 40 typed later does not
    // replace.
    EXPECT_TRUE(has(t.substr(firstList, posted - firstList), "\"人均：¥30\"")) << t;
    EXPECT_FALSE(has(t.substr(firstList, posted - firstList), "\"13800138000\"")) << t;
    // The second list is searched from after the post, so only it must show the reader's number.
    auto secondList = t.find("screen: DuzedudaZozaCommentListViewController\n", posted);
    ASSERT_NE(secondList, std::string::npos) << t;
    EXPECT_TRUE(has(t.substr(secondList), "\"13800138000\"")) << t;
    EXPECT_TRUE(has(t, "screen: MapViewController\n")) << t;
    // Choosing the built-in maps option opens directions in driving mode.
    EXPECT_TRUE(has(t, "maps.openMapsWithItems {\"directionsMode\":\"driving\"")) << t;
    // The call link's number reaches the phone as a tel: address once the sheet's button is
    // pressed.
    EXPECT_TRUE(has(t, "app.openURL {\"url\":\"tel:0571-88886666\"}")) << t;
}
