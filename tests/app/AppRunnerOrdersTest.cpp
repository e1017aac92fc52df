/*
 * Logs in as the sample user and works the order list by state. It pays an unpaid order through
 * the Alipay answer, then asks for a refund on an unused one and confirms it in the alert. Checks
 * look anywhere in stdout for the selected segment, the stored order id, the payment confirmation
 * and the refund status texts.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/app/RunnerScript.h"

TEST(AppRunnerOrdersTest, APersonSeesTheOrdersByStatePaysOneAndAsksForARefund)
{
    auto transcript = runScript({}, "wait 3\n"
                                    "login\nwait 1\ntap 请输入用户名\ntype 13800138000\ntap 请输入密码\n"
                                    "type quelmora1\ntap logInImg\nwait 2\n"
                                    "open OrdersClassifyTViewController\nwait 2\n"
                                    "tap 未付款\nwait 2\n"
                                    "screen\n"
                                    "tap 霁川山茶油礼盒\nwait 2\n"
                                    "tap 付 款\nwait 1\n"
                                    "defaults OrderId\n"
                                    "tap payTreImg\nwait 2\n"
                                    "pay zfb 9000\nwait 2\n"
                                    "screen\n"
                                    "tap backHomeImg\nwait 1\n"
                                    "open OrdersClassifyTViewController\nwait 2\n"
                                    "tap 未使用\nwait 2\n"
                                    "tap 云雾茶庄双人品茗券\nwait 2\n"
                                    "tap 申请退款\nwait 1\n"
                                    "alert 确认\nwait 2\n"
                                    "screen\n"
                                    "received Pay/Order/Refund\n"
                                    "quit\n");
    EXPECT_EQ(transcript.status, 0);
    const std::string& out = transcript.out;
    EXPECT_NE(out.find("segment=1"), std::string::npos) << out;
    // Tapping 付 款 stores the order's id in the defaults before payment begins.
    EXPECT_NE(out.find("> defaults OrderId\n31001\n"), std::string::npos) << out;
    EXPECT_NE(out.find("payment confirmed: "), std::string::npos) << out;
    EXPECT_NE(out.find("screen: DuzedudaZozaPayOKViewController\n"), std::string::npos) << out;
    // Both the refund's in-progress notice and the order's refunding state must show.
    EXPECT_NE(out.find("\"退款处理中......\""), std::string::npos) << out;
    EXPECT_NE(out.find("\"退款中\""), std::string::npos) << out;
}
