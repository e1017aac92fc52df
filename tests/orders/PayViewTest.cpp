/*
 * Tests the payment method chooser payView on its own: which buttons it enables for a list of
 * methods, the PrePay request it sends, and how it passes the reply on to Alipay, to WeChat or to
 * an alert. Owner is the payDelegate and records the chosen methods and the alert dismissals
 * passed to it. SetUp logs in with a token that contains "&", so escaping shows in every query.
 * prepay sets the PrePay reply, calls Pay for order "88" and waits for the request.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/CommonInstance.h"
#include "orders/PayWayCode.h"
#include "orders/payDelegate.h"
#include "orders/payView.h"
#include "platform/clients/AlipayClient.h"
#include "platform/clients/ClientEvents.h"
#include "platform/clients/WeChatClient.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/Image.h"
#include "platform/testing/Wait.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "tests/support/AppHarness.h"

namespace {

class Owner : public payDelegate {
public:
    // Each chosen method is appended, so a test sees both the value and how many times one was
    // chosen.
    void PayMoneyAction(const std::string& payWay) override { chosen.push_back(payWay); }
    // Counts only the dismissals passed to the delegate; tests expect 0 for alerts that do not
    // reach it.
    void clickAlertViewAction() override { ++alertsDismissed; }

    std::vector<std::string> chosen;
    int alertsDismissed = 0;
};

class PayViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        app.launch();
        // The "&" must reach the server escaped as %26.
        CommonInstance::instance().userBean.loginToken = "tok&1";
        CommonInstance::instance().isLogin = true;
        chooser = std::make_shared<payView>(platform::Rect{0, 0, 375, 667});
        chooser->setDelegate(owner);
    }

    // Prepays order "88" with the method and waits for the reply.
    void prepay(const std::string& payWay, const std::string& reply)
    {
        // The reply is set before Pay, so the request that follows gets it.
        app.server().setReply("/api/Pay/PrePay", 200, reply);
        chooser->PayWay = payWay;
        chooser->Pay(payWay, "88");
        // An ASSERT inside a helper only returns from prepay; the calling test keeps running after
        // a failure.
        ASSERT_TRUE(platform::testing::waitForRequests());
    }

    AppHarness app;
    std::shared_ptr<Owner> owner = std::make_shared<Owner>();
    std::shared_ptr<payView> chooser;
};

} // namespace

TEST_F(PayViewTest, OffersExactlyTheListedMethods)
{
    struct Case {
        nlohmann::json payWays;
        bool weChat;
        bool alipay;
    };
    // Methods match only as lowercase "wx" and "zfb": "WX" enables nothing, "card" is ignored, and
    // null or an empty array disables both.
    const Case cases[] = {
        {nlohmann::json::array(), false, false},
        {nullptr, false, false},
        {{"zfb"}, false, true},
        {{"WX"}, false, false},
        {{"wx", "zfb", "card"}, true, true},
        {{"wx"}, true, false},
    };
    // Each list is applied after the one before: a method dropped is no longer offered.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.payWays.dump());
        chooser->getPayMent(c.payWays);
        EXPECT_EQ(chooser->weChatBtn->isEnabled(), c.weChat);
        EXPECT_EQ(chooser->payTreBtn->isEnabled(), c.alipay);
        // The WeChat button's background image also changes with whether it is enabled.
        EXPECT_EQ(chooser->weChatBtn->backgroundImage(0), platform::Image::named(c.weChat ? "weChatImg" : "weChatNoImg"));
    }

    chooser->getPayMent({"zfb"});
    // Tapping Alipay stores "ZFB" in PayWay and tells the owner, in upper case, unlike the list.
    chooser->payTreBtn->sendActionsForControlEvents(platform::ControlEvent::TouchUpInside);
    EXPECT_EQ(chooser->PayWay, "ZFB");
    EXPECT_EQ(owner->chosen, std::vector<std::string>{"ZFB"});
    // The close button hides the chooser.
    chooser->closeBtn->sendActionsForControlEvents(platform::ControlEvent::TouchUpInside);
    EXPECT_TRUE(chooser->isHidden());
}

TEST_F(PayViewTest, PrepaysWithEveryValueEscapedAndHandsTheOrderStringToAlipay)
{
    prepay("ZFB", R"({"Code":0,"Data":{"Package":"app_id=1&biz=2&sign=abc"}})");
    // A successful prepayment hides the chooser.
    EXPECT_TRUE(chooser->isHidden());
    auto sent = app.server().requestsTo("/api/Pay/PrePay");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].method, "POST");
    // Whole and in order, the token's "&" escaped as a value's.
    EXPECT_EQ(sent[0].query, "OrderID=88&PayWay=ZFB&Token=tok%261");

    auto calls = platform::ClientEvents::shared().of("alipay");
    ASSERT_EQ(calls.size(), 1u);
    // The Package string is passed to Alipay unchanged as the order, together with the app's URL
    // scheme.
    EXPECT_EQ(calls[0].args["order"], "app_id=1&biz=2&sign=abc");
    EXPECT_EQ(calls[0].args["scheme"], "hzQuelmora");

    // The wallet's answer goes to the chooser's own delegate, which confirms "OrderId".
    app.server().setReply("/api/Pay/GetOrderPayResult", 200, R"({"Code":0,"Data":{"OrderID":"88"}})");
    // The confirmation takes the order id from UserDefaults, so 88 is stored here.
    platform::UserDefaults::standard().setString("OrderId", "88");
    int confirmed = 0;
    auto observer = platform::NotificationCenter::defaultCenter().addObserver(
        "NotificationPayMoneySucceed", [&confirmed](const platform::Notification&) { ++confirmed; });
    ASSERT_TRUE(platform::AlipayClient::shared().answerPayment(9000));
    ASSERT_TRUE(platform::testing::waitForRequests());
    // The confirmation query carries IsPayYet=1 and the same escaped token.
    EXPECT_EQ(app.server().requestsTo("/api/Pay/GetOrderPayResult").at(0).query,
              "OrderId=88&IsPayYet=1&Token=tok%261");
    EXPECT_EQ(confirmed, 1);

    // A second payment answered with 6001 shows an alert and no second success notice, so
    // confirmed stays 1.
    chooser->payWithAlipay("order-string");
    ASSERT_TRUE(platform::AlipayClient::shared().answerPayment(6001));
    ASSERT_TRUE(platform::testing::waitForRequests());
    ASSERT_TRUE(app.ui().alert());
    EXPECT_EQ(app.ui().alert()->message(), "支付取消");
    EXPECT_EQ(confirmed, 1);
}

TEST_F(PayViewTest, HandsAWeChatPrepaymentToWeChatOrSaysWhyNot)
{
    const std::string good =
        R"({"Code":0,"Data":{"Mch_Id":"m","PrePayID":"p","Package":"Sign=WXPay","Nonce_Str":"n","Time_Stamp":1700000000,"Sign":"s"}})";
    platform::WeChatClient::setInstalled(true);
    prepay("WX", good);
    auto calls = platform::ClientEvents::shared().of("wechat");
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back().call, "sendPayRequest");
    // Time_Stamp arrives as a JSON number and is passed on as an unsigned value.
    EXPECT_EQ(calls.back().args["timeStamp"], 1700000000u);
    EXPECT_EQ(calls.back().args["sent"], true);
    EXPECT_FALSE(app.ui().alert());

    // A prepayment without its time stamp reaches no client at all.
    platform::ClientEvents::shared().clear();
    // Without Time_Stamp no WeChat call is made and no alert shows.
    prepay("WX", R"({"Code":0,"Data":{"Mch_Id":"m","PrePayID":"p","Package":"k","Nonce_Str":"n","Sign":"s"}})");
    EXPECT_TRUE(platform::ClientEvents::shared().of("wechat").empty());
    EXPECT_FALSE(app.ui().alert());

    // WeChat does not take the payment: the alert says why, by whether WeChat is there.
    struct Case {
        const char* name;
        bool installed;
        const char* message;
    };
    const Case notSent[] = {
        {"not installed", false, "请安装微信"},
        // Installed, but it refuses a request from an app that never registered with it.
        {"installed and refusing", true, "网络异常,请稍后再试！"},
    };
    for (const auto& c : notSent) {
        SCOPED_TRACE(c.name);
        if (c.installed)
            platform::WeChatClient::reset(); // forgets the app id the launch registered
        platform::WeChatClient::setInstalled(c.installed);
        prepay("WX", good);
        auto alert = app.ui().alert();
        ASSERT_TRUE(alert);
        // These alerts have an empty title and are not the refusal alert, so their dismissal never
        // reaches the owner.
        EXPECT_EQ(alert->title(), "");
        EXPECT_EQ(alert->message(), c.message);
        app.ui().answerAlert("确定");
        EXPECT_FALSE(app.ui().alert());
        EXPECT_EQ(owner->alertsDismissed, 0);
    }
}

TEST_F(PayViewTest, ARefusalIsShownAndTheOwnerHearsItsDismissal)
{
    prepay("ZFB", R"({"Code":10003,"Message":"订单已关闭"})");
    auto alert = app.ui().alert();
    ASSERT_TRUE(alert);
    // The tag marks the refusal alert, which is the one whose dismissal reaches the owner.
    EXPECT_EQ(alert->tag(), payView::kRefusedAlertTag);
    EXPECT_EQ(alert->title(), "提示");
    EXPECT_EQ(alert->message(), "订单已关闭");
    app.ui().answerAlert("确定");
    EXPECT_EQ(owner->alertsDismissed, 1);
    // A refused prepayment never reaches Alipay.
    EXPECT_TRUE(platform::ClientEvents::shared().of("alipay").empty());
}

TEST_F(PayViewTest, AnEndedSessionClearsTheTokenAndOtherOutcomesShowNothing)
{
    // Code 40001 ends the session: the token is emptied, isLogin becomes false, and a fixed
    // message is shown.
    prepay("ZFB", R"({"Code":40001,"Message":"x"})");
    ASSERT_TRUE(app.ui().alert());
    EXPECT_EQ(app.ui().alert()->message(), "账号已在其他设备登陆，请重新登陆");
    EXPECT_EQ(CommonInstance::instance().userBean.loginToken, "");
    EXPECT_FALSE(CommonInstance::instance().isLogin);
    app.ui().answerAlert("确定");
    EXPECT_EQ(owner->alertsDismissed, 0);

    // A Code with no Message and a dropped connection both show no alert, and no overlay text
    // remains after a second.
    prepay("ZFB", R"({"Code":20000})");
    EXPECT_FALSE(app.ui().alert());
    app.server().closeConnection("/api/Pay/PrePay");
    prepay("ZFB", "{}");
    EXPECT_FALSE(app.ui().alert());
    app.ui().wait(1);
    EXPECT_EQ(app.ui().overlayText(), "");
}
