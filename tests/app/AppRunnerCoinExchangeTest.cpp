/*
 * Signs in and opens the coin store and a goods item, then follows the item's snap-up link for id
 * 701. It raises the count once and confirms the exchange through an alert. The order request's
 * fields are checked, and the order is then reopened from the exchange records.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/app/RunnerScript.h"

TEST(AppRunnerCoinExchangeTest, APersonExchangesCoinGoodsFromTheStoreAndOpensTheOrderFromTheRecords)
{
    // The link line hands the page's custom address to the app as a tapped link would. The alert
    // line answers the confirmation alert with its button.
    auto transcript = runScript({}, "wait 4\n"
                                    "login\nwait 1\ntap 请输入用户名\ntype 13800138000\ntap 请输入密码\n"
                                    "type quelmora1\ntap logInImg\nwait 2\n"
                                    "open OrangeCoinStoreViewController\nwait 3\n"
                                    "tap 霁川保温杯\nwait 2\n"
                                    "link quelmora://app.quelmora.local/SnapUp?id=701\nwait 2\n"
                                    "tap increase_highlighted\n"
                                    "tap 确 认 兑 换\nwait 1\n"
                                    "screen\n"
                                    "alert 确认\nwait 2\n"
                                    "screen\n"
                                    "received GenerateIntegralOrders\n"
                                    "tap leftBack\nwait 1\n"
                                    "open MyRecordViewController\nwait 3\n"
                                    "tap 霁川保温杯\nwait 2\n"
                                    "screen\n"
                                    "quit\n");
    EXPECT_EQ(transcript.status, 0);
    const std::string& out = transcript.out;
    // The alert's title is empty, and its message states the 200 coins the exchange will use.
    EXPECT_NE(out.find("alert: \"\" \"此次兑换将使用 200vu, 确认兑换？\" [\"取消\", \"确认\"]"), std::string::npos) << out;
    EXPECT_NE(out.find("screen: OrangeCoinExchangeOKViewController\n"), std::string::npos) << out;
    EXPECT_NE(out.find("\"林小川 13800138000\""), std::string::npos) << out;
    // The four fields must appear in this order and be adjacent: the coupon id from the link, the
    // count after one raise, the price matching the alert and the default address.
    EXPECT_NE(out.find("  Coupon_Idx=701\n  Count=2\n  Price=200\n  UserAddressIdx=501\n"), std::string::npos) << out;
    // The detail checks search only after the order detail screen appears, so values shown on
    // earlier screens do not count.
    const auto detail = out.find("screen: OrangeCoinOrdersDetailViewController\n");
    ASSERT_NE(detail, std::string::npos) << out;
    EXPECT_NE(out.find("\"支付vu\"", detail), std::string::npos) << out;
    EXPECT_NE(out.find("\" 200\"", detail), std::string::npos) << out;
}
