#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/clients/AlipayClient.h"
#include "platform/clients/WeChatClient.h"
#include "platform/foundation/RunLoop.h"
#include "platform/testing/StandIns.h"
#include "platform/ui/Application.h"

using namespace platform;

namespace {
struct Delegate : ApplicationDelegate {
    std::vector<std::string> opened;
    bool openURL(Application&, const std::string& url, const std::string& source) override
    {
        opened.push_back(source + " " + url);
        return true;
    }
};
} // namespace

TEST(AppReturnTest, PaymentAppsReturnThroughTheAppsOwnUrls)
{
    auto delegate = std::make_shared<Delegate>();
    Application::shared().setDelegate(delegate);
    WeChatClient::registerApp("wx1234");
    WeChatClient::setInstalled(true);
    EXPECT_FALSE(platform::testing::answerWeChatPayment(0)) << "nothing to answer";
    WeChatClient::sendPayRequest({});
    EXPECT_TRUE(platform::testing::answerWeChatPayment(0));

    std::string completed;
    AlipayClient::shared().payOrder("o", "hzQuelmora", [&](const nlohmann::json& r) { completed = r["resultStatus"]; });
    EXPECT_TRUE(platform::testing::answerAlipayPayment(4000, true));
    RunLoop::main().drain();
    // Even after the main run loop drains, the completion given to payOrder never runs on this
    // return path.
    EXPECT_EQ(completed, "") << "the wallet's return goes to the app, not to the completion";
    EXPECT_EQ(delegate->opened, (std::vector<std::string>{"com.tencent.xin wx1234://pay/?returnKey=&ret=0",
                                                          "com.alipay.iphoneclient hzQuelmora://safepay/?resultStatus=4000"}));
}
