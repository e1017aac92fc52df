#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/clients/AlipayClient.h"
#include "platform/clients/ClientEvents.h"
#include "platform/clients/WeChatClient.h"
#include "platform/foundation/RunLoop.h"

using namespace platform;

TEST(WeChatClientTest, PaymentGoesOutOnlyWhenInstalledAndReturnsThroughTheAppUrl)
{
    WeChatPayRequest request{"partner", "prepay", "Sign=WXPay", "nonce", 1700000000, "sig"};
    WeChatClient::registerApp("wx1234");
    // Not yet installed: the send is refused and leaves nothing to answer.
    EXPECT_FALSE(WeChatClient::sendPayRequest(request));
    EXPECT_FALSE(WeChatClient::answerPayment(0));

    WeChatClient::setInstalled(true);
    EXPECT_TRUE(WeChatClient::isInstalled());
    EXPECT_TRUE(WeChatClient::sendPayRequest(request));
    EXPECT_EQ(WeChatClient::answerPayment(-2), "wx1234://pay/?returnKey=&ret=-2");
    // The -2 answer used up the request, so a second answer finds none.
    EXPECT_FALSE(WeChatClient::answerPayment(0));

    auto events = ClientEvents::shared().of("wechat");
    ASSERT_EQ(events.size(), 4u);
    // Index 1 is the refused send and index 2 the accepted one, which carries the prepay id.
    EXPECT_EQ(events[1].args["sent"], false);
    EXPECT_EQ(events[2].args["prepayId"], "prepay");
}

TEST(AlipayClientTest, ResultsArriveOnTheMainQueueThroughTheCompletionOrTheWalletUrl)
{
    auto& client = AlipayClient::shared();
    std::string heard;
    client.payOrder("order=1&sign=x", "hzQuelmora", [&](const nlohmann::json& r) { heard = r["resultStatus"]; });
    ASSERT_TRUE(client.answerPayment(9000));
    // The result is only posted; the completion runs when the main run loop drains.
    EXPECT_EQ(heard, "");
    RunLoop::main().drain();
    EXPECT_EQ(heard, "9000");
    EXPECT_FALSE(client.answerPayment(9000));

    // This completion must not fire: the result goes out through the wallet URL, and "wrong road"
    // would show it did.
    client.payOrder("order=2", "hzQuelmora", [&](const nlohmann::json&) { heard = "wrong road"; });
    auto url = client.answerThroughWallet(6001);
    ASSERT_TRUE(url);
    EXPECT_EQ(*url, "hzQuelmora://safepay/?resultStatus=6001");
    client.processOrderResult(*url, [&](const nlohmann::json& r) { heard = r["resultStatus"]; });
    // URLs without a resultStatus must not call their callbacks; otherwise heard would read "?"
    // after the drain instead of "6001".
    client.processOrderResult("hzQuelmora://safepay/?nothing=here", [&](const nlohmann::json&) { heard = "?"; });
    client.processOrderResult("hzQuelmora://safepay/", [&](const nlohmann::json&) { heard = "?"; });
    RunLoop::main().drain();
    EXPECT_EQ(heard, "6001");
    EXPECT_EQ(ClientEvents::shared().of("alipay")[0].args["order"], "order=1&sign=x");
}
