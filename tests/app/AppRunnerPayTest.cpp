#include <gtest/gtest.h>

#include <string>

#include "tests/app/RunnerScript.h"

TEST(AppRunnerPayTest, APersonBuysAFlashSaleItemAndPaysWithAlipay)
{
    auto transcript = runScript({}, "pay zfb 9000\n"
                                    "pay card now\n"
                                    "wait 4\n"
                                    "login\n"
                                    "type 13800138000\n"
                                    "tap 请输入密码\n"
                                    "type quelmora1\n"
                                    "tap logInImg\n"
                                    "wait 1.5\n"
                                    "tab 2\n"
                                    "wait 1.5\n"
                                    "tapclass TypesettingCCell 0\n"
                                    "wait 1.5\n"
                                    "tap 马上抢\n"
                                    "wait 1.5\n"
                                    "tap 确 认 支 付\n"
                                    "wait 1.5\n"
                                    "tap payTreImg\n"
                                    "wait 1.5\n"
                                    "pay zfb 9000\n"
                                    "wait 1.5\n"
                                    "screen\n"
                                    "quit\n");
    EXPECT_EQ(transcript.status, 0);
    const std::string& out = transcript.out;
    EXPECT_NE(out.find("> pay zfb 9000\npay: no payment is waiting in Alipay\n"), std::string::npos) << out;
    EXPECT_NE(out.find("> pay card now\npay: answer the payment app, e.g. pay wx ok"), std::string::npos) << out;
    EXPECT_NE(out.find("payment confirmed: "), std::string::npos) << out;
    EXPECT_NE(out.find("screen: DuzedudaZozaPayOKViewController\n"), std::string::npos) << out;
    EXPECT_NE(out.find("\"支付成功\""), std::string::npos) << out;
}
