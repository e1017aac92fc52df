/*
 * Checks PrePayReply::read, which takes the body of a prepayment reply and the chosen pay way and
 * gives an outcome plus the values a payment app needs. A table of bodies pins down which replies
 * reach the WeChat or Alipay outcome, which are refused or end the session, and which give nothing
 * at all. A second test checks that the server's values are handed on unchanged.
 */
#include <gtest/gtest.h>

#include <string>

#include "orders/PrePayReply.h"

namespace {

// A complete WeChat "Data" member. It is not a whole object, so it is only used spliced into
// reply(). It serves both the good case and the "another method" case.
const char* kWeChatData =
    R"("Data":{"Mch_Id":"m1","PrePayID":"p1","Package":"Sign=WXPay","Nonce_Str":"n1","Time_Stamp":"1700000000","Sign":"s1"})";

// Splices `code` in raw, so a test can pass a number, a quoted text or "0.0". For example,
// reply("10000", msg) gives {"Code":10000,msg}, and an empty `rest` gives {"Code":10000}.
std::string reply(const std::string& code, const std::string& rest = "")
{
    return "{\"Code\":" + code + (rest.empty() ? "" : "," + rest) + "}";
}

} // namespace

TEST(PrePayReplyTest, OnlyAWholeGoodPrepaymentGoesToAPaymentApp)
{
    using Outcome = PrePayReply::Outcome;
    struct Case {
        std::string name;
        std::string body;
        std::string payWay;
        Outcome outcome;
    };
    // Per these cases, code 0 with "WX" needs all six texts, with a time stamp of plain digits
    // that fits 32 bits (4294967296 is one past the largest). "ZFB" needs a non-empty order
    // string. The pay way is compared exactly, so "wx" gives nothing. Codes 10000–19999 are
    // refused, 40000–49999 end the session, and 20000 falls outside both.
    const Case cases[] = {
        {"wechat", reply("0", kWeChatData), "WX", Outcome::WeChat},
        {"code as digit text", reply("\"0\"", kWeChatData), "WX", Outcome::WeChat},
        {"wechat without time stamp", reply("0", R"("Data":{"Mch_Id":"m","PrePayID":"p","Package":"k","Nonce_Str":"n","Sign":"s"})"), "WX", Outcome::Nothing},
        {"wechat with an empty sign", reply("0", R"("Data":{"Mch_Id":"m","PrePayID":"p","Package":"k","Nonce_Str":"n","Time_Stamp":"1","Sign":""})"), "WX", Outcome::Nothing},
        {"time stamp past 32 bits", reply("0", R"("Data":{"Mch_Id":"m","PrePayID":"p","Package":"k","Nonce_Str":"n","Time_Stamp":"4294967296","Sign":"s"})"), "WX", Outcome::Nothing},
        {"time stamp not digits", reply("0", R"("Data":{"Mch_Id":"m","PrePayID":"p","Package":"k","Nonce_Str":"n","Time_Stamp":"-1","Sign":"s"})"), "WX", Outcome::Nothing},
        {"alipay", reply("0", R"("Data":{"Package":"app_id=1&sign=x"})"), "ZFB", Outcome::Alipay},
        {"alipay without order string", reply("0", R"("Data":{"Package":""})"), "ZFB", Outcome::Nothing},
        {"alipay with null data", reply("0", R"("Data":null)"), "ZFB", Outcome::Nothing},
        // Payment values are texts or numbers: true is no order string "1".
        {"alipay order string true", reply("0", R"("Data":{"Package":true})"), "ZFB", Outcome::Nothing},
        {"alipay order string an object", reply("0", R"("Data":{"Package":{"a":1}})"), "ZFB", Outcome::Nothing},
        {"alipay order string a number", reply("0", R"("Data":{"Package":1234})"), "ZFB", Outcome::Alipay},
        {"wechat sign true", reply("0", R"("Data":{"Mch_Id":"m","PrePayID":"p","Package":"k","Nonce_Str":"n","Time_Stamp":"1","Sign":true})"), "WX", Outcome::Nothing},
        {"wechat time stamp a number", reply("0", R"("Data":{"Mch_Id":"m","PrePayID":"p","Package":"k","Nonce_Str":"n","Time_Stamp":1,"Sign":"s"})"), "WX", Outcome::WeChat},
        {"wechat time stamp true", reply("0", R"("Data":{"Mch_Id":"m","PrePayID":"p","Package":"k","Nonce_Str":"n","Time_Stamp":true,"Sign":"s"})"), "WX", Outcome::Nothing},
        {"another method", reply("0", kWeChatData), "wx", Outcome::Nothing},
        {"no code", R"({"Data":{"Package":"x"}})", "ZFB", Outcome::Nothing},
        {"code as a fraction", reply("0.0", R"("Data":{"Package":"x"})"), "ZFB", Outcome::Nothing},
        {"not json", "<html>", "ZFB", Outcome::Nothing},
        {"a bare array", "[0]", "ZFB", Outcome::Nothing},
        {"refused low", reply("10000", R"("Message":"订单已关闭")"), "ZFB", Outcome::Refused},
        {"refused high", reply("19999"), "ZFB", Outcome::Refused},
        {"other code", reply("20000"), "ZFB", Outcome::Nothing},
        {"session low", reply("40000"), "WX", Outcome::SessionEnded},
        {"session high", reply("49999"), "WX", Outcome::SessionEnded},
    };
    for (const auto& c : cases) {
        // Names the case in any failure message, since every case shares the one EXPECT below.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PrePayReply::read(c.body, c.payWay).outcome, c.outcome);
    }
}

TEST(PrePayReplyTest, PassesTheServersValuesOnUnchanged)
{
    // The full sample reply goes through the WeChat path, so each field below can be read back.
    auto weChat = PrePayReply::read(reply("0", kWeChatData), "WX");
    EXPECT_EQ(weChat.weChatRequest.partnerId, "m1");
    EXPECT_EQ(weChat.weChatRequest.prepayId, "p1");
    EXPECT_EQ(weChat.weChatRequest.package, "Sign=WXPay");
    EXPECT_EQ(weChat.weChatRequest.nonceStr, "n1");
    // The digit text "1700000000" arrives as an unsigned number.
    EXPECT_EQ(weChat.weChatRequest.timeStamp, 1700000000u);
    EXPECT_EQ(weChat.weChatRequest.sign, "s1");

    EXPECT_EQ(PrePayReply::read(reply("0", R"("Data":{"Package":"a=1&b=2"})"), "ZFB").alipayOrder, "a=1&b=2");
    // A refusal carries its Message through unchanged.
    EXPECT_EQ(PrePayReply::read(reply("10001", R"("Message":"订单已关闭")"), "WX").message, "订单已关闭");
}
