#include <gtest/gtest.h>

#include <string>

#include "tests/app/RunnerScript.h"

namespace {

// The part of the transcript from the first `> COMMAND` line on, up to the next command.
std::string keptOutputOf(const std::string& transcript, const std::string& command)
{
    const auto at = transcript.find("> " + command + "\n");
    if (at == std::string::npos)
        return "";
    const auto next = transcript.find("\n> ", at + 1);
    return transcript.substr(at, next == std::string::npos ? std::string::npos : next - at);
}

} // namespace

// A new reader, entering the sample reader's invitation code, takes goods as
// a favourite and a free voucher, which the shop takes (`use`); the reader's
// tab then counts them, and the order takes the reader's review, once.
TEST(AppRunnerKeptRecordsTest, ANewReadersFavouriteAndOrderAreKeptAndTheUsedOrderIsReviewed)
{
    const auto run = runScript({}, "wait 3\nlogin\nwait 1\ntap 注  册\nwait 1\n"
                                   "tap 请输入手机号\ntype 13912345678\ntap sendImg\nwait 2\n"
                                   "tap 请输入验证码\ntype 123456\ntap 请输入密码\ntype quelmora2\n"
                                   "tap 请输入确认密码\ntype quelmora2\ntap nextRegImg\nwait 2\n"
                                   "type JC10086\ntap determineImg\nwait 1\n"
                                   "tab 2\nwait 1\nscroll 500\nwait 1\ntap 高山云雾绿茶\nwait 1\n"
                                   "tap foundColImg.png\nwait 1\n"
                                   "link quelmora://app.quelmora.local/SnapUp?id=2002\nwait 1\n"
                                   "tap 确 认 支 付\nwait 1\n"
                                   "open OrdersClassifyTViewController\nwait 1\ntap 未评论\nwait 1\nscreen\nback\nwait 1\n"
                                   "use 40001\nuse 40001\nuse 99999\n"
                                   "tap backHomeImg\nwait 1\ntab 4\nwait 1\nscreen\n"
                                   "open MyCollectViewController\nwait 1\ntap 商品\nwait 1\nscreen\nback\nwait 1\n"
                                   "open OrdersClassifyTViewController\nwait 1\ntap 未评论\nwait 1\nscreen\n"
                                   "tap 评  论\nwait 1\ntapclass Button 4\ntap 请输入人均消费\ntype 20\n"
                                   "tap 写下您的评价\ntype 书店很安静\ntap 发表评论\nwait 1\nscreen\nquit\n");
    ASSERT_EQ(run.status, 0);
    const std::string& t = run.out;
    // Paid, but not used yet: nothing to review.
    const auto unused = t.find("> tap 未评论");
    ASSERT_NE(unused, std::string::npos) << t;
    const std::string toReviewBefore = t.substr(unused, t.find("> back", unused) - unused);
    EXPECT_TRUE(has(toReviewBefore, "segment=3")) << t;
    EXPECT_FALSE(has(toReviewBefore, "霁川书店免费阅读券")) << t;

    // The shop takes it once, by the id that ends its number.
    EXPECT_TRUE(has(keptOutputOf(t, "use 40001"), "use: the shop took order QM")) << t;
    EXPECT_TRUE(has(t, "040001 (霁川书店免费阅读券), now used (state 2)\n> use 40001\nuse: order QM")) << t;
    EXPECT_TRUE(has(keptOutputOf(t, "use 99999"), "use: no order \"99999\"")) << t;

    // The user tab counts the favourite and the order, and shows the reader's own code.
    const auto tab = t.find("screen: MineViewController\n");
    ASSERT_NE(tab, std::string::npos) << t;
    const std::string mine = t.substr(tab, t.find("> open MyCollectViewController") - tab);
    EXPECT_TRUE(has(mine, "\"收藏\"\n              Label (10,8,83.75,20) \"1\"")) << mine;
    EXPECT_TRUE(has(mine, "\"订单\"\n              Label (0,8,93.75,20) \"1\"")) << mine;
    EXPECT_TRUE(has(mine, "\"邀请码:JC2")) << mine;
    EXPECT_TRUE(has(t.substr(t.find("screen: MyCollectViewController")), "\"高山云雾绿茶\"")) << t;

    // Used, the order waits for its review; reviewed, it waits no more.
    const auto used = t.find("screen: OrdersClassifyTViewController", t.find("> use 40001"));
    ASSERT_NE(used, std::string::npos) << t;
    const auto reviewed = t.find("> tap 发表评论");
    EXPECT_TRUE(has(t.substr(used, reviewed - used), "\"霁川书店免费阅读券\"")) << t;
    EXPECT_TRUE(has(t.substr(used, reviewed - used), "\"评  论\"")) << t;
    EXPECT_FALSE(has(t.substr(reviewed), "\"霁川书店免费阅读券\"")) << t;
    EXPECT_TRUE(has(t.substr(reviewed), "segment=3")) << t;
}

// The services tab's 招聘求职 and 房产租售 and the government window's 企业之窗
// open lists with rows.
TEST(AppRunnerKeptRecordsTest, TheServiceListsOfTheTabsOpenWithRows)
{
    const auto run = runScript({}, "wait 3\ntab 1\nwait 1\ntap 招聘求职\nwait 1\nscreen\nback\nwait 1\n"
                                   "tap 房产租售\nwait 1\nscreen\nback\nwait 1\n"
                                   "tab 0\nwait 1\ntap 政企\\n之窗\nwait 1\ntap 企业之窗\nwait 1\nscreen\nquit\n");
    ASSERT_EQ(run.status, 0);
    const std::string& t = run.out;
    for (const char* row : {"\"霁川湾物流园招聘仓储管理员五名\"", "\"滨江大道两室一厅整租\"", "\"霁川山茶油坊获评省级非遗工坊\""})
        EXPECT_TRUE(has(t, row)) << row << "\n" << t;
}
