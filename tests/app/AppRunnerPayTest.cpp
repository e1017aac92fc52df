#include <gtest/gtest.h>

#include <string>

#include "tests/app/RunnerScript.h"

TEST(AppRunnerPayTest, APersonBuysFromTheGoodsPageChoosesAConsigneeAndPaysWithAlipay)
{
    // The first `pay zfb` finds nothing waiting, and `card` is not a payment app. The SnapUp link
    // opens the goods with id 1001. The arrow opens the consignee list, where 林大川 is chosen.
    auto transcript = runScript({}, "pay zfb 9000\n"
                                    "pay card now\n"
                                    "wait 4\ntab 2\nwait 2\n"
                                    "login\nwait 1\ntap 请输入用户名\ntype 13800138000\ntap 请输入密码\n"
                                    "type quelmora1\ntap logInImg\nwait 2\n"
                                    "pullup\nwait 2\ntapclass RecommendCCell 0\nwait 2\n"
                                    "link quelmora://app.quelmora.local/SnapUp?id=1001\nwait 2\n"
                                    "tap arrow_highlighted\nwait 0.5\n"
                                    "tap 林大川\nwait 0.5\n"
                                    "tap increase_highlighted\n"
                                    "tap 确 认 支 付\nwait 2\n"
                                    "tap payTreImg\nwait 2\n"
                                    "pay zfb 9000\nwait 2\n"
                                    "screen\n"
                                    "received Pay/GenerateOrders\n"
                                    "quit\n");
    EXPECT_EQ(transcript.status, 0);
    const std::string& out = transcript.out;
    // Each expectation pins the reply directly under its command's echo, so a reply printed
    // elsewhere fails.
    EXPECT_NE(out.find("> pay zfb 9000\npay: no payment is waiting in Alipay\n"), std::string::npos) << out;
    EXPECT_NE(out.find("> pay card now\npay: answer the payment app, e.g. pay wx ok"), std::string::npos) << out;
    // The confirmation prints under the command that paid, before the next one.
    EXPECT_NE(out.find("> pay zfb 9000\npayment confirmed: {"), std::string::npos) << out;
    EXPECT_NE(out.find("screen: DuzedudaZozaPayOKViewController\n"), std::string::npos) << out;
    EXPECT_NE(out.find("\"¥ 30.00\""), std::string::npos) << out;
    // The received GenerateOrders request shows Count=2 after one tap of the increase button. It
    // also carries the price and the address index of the chosen consignee.
    EXPECT_NE(out.find("  Count=2\n  Price=30.00\n  UserAddressIdx=502\n"), std::string::npos) << out;
}
