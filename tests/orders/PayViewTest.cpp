#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "orders/payView.h"
#include "platform/clients/AlipayClient.h"
#include "platform/clients/ClientEvents.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/testing/Wait.h"
#include "platform/ui/AlertView.h"
#include "tests/support/AppHarness.h"

TEST(PayViewTest, AnAlipayResultGoesToTheChoosersOwnDelegate)
{
    AppHarness app;
    app.server().setReply("/api/Pay/GetOrderPayResult", 200, R"({"Code":0,"Data":{"OrderId":"88"}})");
    app.launch();
    platform::UserDefaults::standard().setString("OrderId", "88");
    int confirmed = 0;
    auto observer = platform::NotificationCenter::defaultCenter().addObserver(
        "NotificationPayMoneySucceed", [&confirmed](const platform::Notification&) { ++confirmed; });

    auto chooser = std::make_shared<payView>(platform::Rect{0, 0, 375, 667});
    ASSERT_TRUE(chooser->appDelegate);
    chooser->payWithAlipay("order-string");
    auto calls = platform::ClientEvents::shared().of("alipay");
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back().args["scheme"], "hzQuelmora");
    ASSERT_TRUE(platform::AlipayClient::shared().answerPayment(9000));
    ASSERT_TRUE(platform::testing::waitForRequests());
    EXPECT_EQ(app.server().requestsTo("/api/Pay/GetOrderPayResult").at(0).queryValue("OrderId"), "88");
    EXPECT_EQ(confirmed, 1);

    chooser->payWithAlipay("order-string");
    ASSERT_TRUE(platform::AlipayClient::shared().answerPayment(6001));
    ASSERT_TRUE(platform::testing::waitForRequests());
    auto alert = app.ui().alert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->message(), "支付取消");
    EXPECT_EQ(confirmed, 1);
}
