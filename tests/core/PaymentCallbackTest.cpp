/*
 * Drives the launched app through payment and share callbacks against a test server. It checks the
 * requests made, the alerts shown, the calls to outside clients and the success notifications.
 * Callback URLs are routed by host and source app. Safepay returns go to the alipay client, pay
 * returns from the WeChat source are read by the app itself, and the rest go to the share client.
 * A paid result sends a GET confirmation of the stored order with the session token. A reply whose
 * Code reads zero posts NotificationPayMoneySucceed carrying its Data. Each test waits for pending
 * requests before it checks what reached the server.
 */
#include <gtest/gtest.h>

#include <any>
#include <optional>
#include <string>
#include <vector>

#include "core/CommonInstance.h"
#include "core/RQAppDelegate.h"
#include "platform/clients/ClientEvents.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/testing/Wait.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "tests/server/ServerArrivals.h"
#include "tests/support/AppHarness.h"
#include "tests/support/LaunchSupport.h"

using platform::UserDefaults;
using platform::testing::markRequests;
using platform::testing::receivedNothing;

namespace {

// The path the order confirmation goes to. Tests count requests here to tell whether a result
// confirmed.
constexpr const char* kConfirmPath = "/api/Pay/GetOrderPayResult";
// The path the share report is posted to as a form.
constexpr const char* kShareReportPath = "/webapi/Article/PostShare";
// The source app that the WeChat cases claim their callback URLs come from.
constexpr const char* kWeChatSource = "com.tencent.xin";

// The launched app with an order being paid and a session, the confirmation
// answering `reply`, and every "NotificationPayMoneySucceed" caught.
class PaymentCallbackTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Set before launching, so every confirmation in the tests finds this reply unless a test
        // replaces it.
        app.server().setReply(kConfirmPath, 200, R"({"Code":0,"Message":"","Data":{"OrderId":"77","State":1}})");
        app.launch();
        ASSERT_EQ(app.ui().alert(), nullptr);
        UserDefaults::standard().setString("OrderId", "77");
        // The session token that each confirmation and share report must carry as Token.
        CommonInstance::instance().userBean.loginToken = "T-1";
        // Client events recorded during launch are cleared, so a test sees only its own calls.
        platform::ClientEvents::shared().clear();
        // The observer keeps n.object, so tests can check both that a post happened and what it
        // carried.
        observer = platform::NotificationCenter::defaultCenter().addObserver(
            "NotificationPayMoneySucceed", [this](const platform::Notification& n) { posted.push_back(n.object); });
    }

    // The one alert showing, as "message/button"; empty when none shows.
    std::string alertShown()
    {
        auto alert = app.ui().alert();
        if (!alert)
            return "";
        // Every payment alert is expected to have no title. A titled alert fails here, but its
        // message is still returned for the case's own check.
        EXPECT_EQ(alert->title(), "");
        return alert->message() + "/" + (alert->buttonTitles().empty() ? "" : alert->buttonTitles()[0]);
    }

    // The names of the calls that the named client received, in the order they came.
    std::vector<std::string> calls(const std::string& client) const
    {
        std::vector<std::string> out;
        for (const auto& event : platform::ClientEvents::shared().of(client))
            out.push_back(event.call);
        return out;
    }

    AppHarness app;
    platform::ObserverToken observer;
    std::vector<std::any> posted;
};

} // namespace

TEST_F(PaymentCallbackTest, RoutesCallbackUrlsByHostAndSourceApp)
{
    // The mark is taken before all the cases, so the final check covers every one: no routed URL
    // may reach the confirmation.
    const auto mark = markRequests(app.server());
    struct Case {
        const char* url;
        const char* source;
        const char* client; // the client that got the URL, or "" when the app read it itself
        const char* alert;
    };
    const Case cases[] = {
        {"hzQuelmora://safepay/?resultStatus=6001", "com.alipay.iphoneclient", "alipay", "支付取消/知道了"},
        // The wallet's return is known by its host whoever opens it.
        {"hzQuelmora://safepay/?resultStatus=6001", kWeChatSource, "alipay", "支付取消/知道了"},
        {"hzQuelmora://SafePay/?resultStatus=4000", "", "alipay", "支付失败/知道了"},
        {"wx7d2c4e6a8b0f1e3a://pay/?returnKey=&ret=-2", kWeChatSource, "", "支付取消/确定"},
        {"wx7d2c4e6a8b0f1e3a://oauth?code=1&platformId=wechat", kWeChatSource, "share", ""},
        // A payment return from anyone but WeChat is not read as one.
        {"wx7d2c4e6a8b0f1e3a://pay/?ret=-2", "com.tencent.mqq", "share", ""},
        {"tencent1104729385://response?x=1", "com.tencent.mqq", "share", ""},
        {"http://safepay.example.com/?resultStatus=9000", "", "share", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        platform::ClientEvents::shared().clear();
        bool handled = platform::Application::shared().handleOpenURL(c.url, c.source);
        // Waits for any request a callback started, so that a late confirmation or alert is seen
        // by this case and not by the next.
        ASSERT_TRUE(platform::testing::waitForRequests());
        EXPECT_EQ(calls("alipay"), std::string(c.client) == "alipay" ? std::vector<std::string>{"processOrderResult"}
                                                                       : std::vector<std::string>{});
        EXPECT_EQ(calls("share"), std::string(c.client) == "share" ? std::vector<std::string>{"handleOpenURL"}
                                                                     : std::vector<std::string>{});
        // The share client gives its own answer, so the return value is checked only for URLs that
        // the app or the alipay client takes.
        if (std::string(c.client) != "share") {
            EXPECT_TRUE(handled);
        }
        EXPECT_EQ(alertShown(), c.alert);
        if (app.ui().alert()) {
            // Dismissing the alert keeps it from counting as the next case's alert.
            ASSERT_TRUE(app.ui().answerAlert(0));
        }
    }
    // The share client decides on the returns it gets: the configured QQ return is its own.
    EXPECT_TRUE(platform::Application::shared().handleOpenURL("tencent1104729385://response", "com.tencent.mqq"));
    // An unknown scheme with no source app is handled by nobody.
    EXPECT_FALSE(platform::Application::shared().handleOpenURL("other://x", ""));
    EXPECT_TRUE(receivedNothing(app.server(), kConfirmPath, mark));
}

TEST_F(PaymentCallbackTest, AlipayResultsConfirmOnlyAPaidOrder)
{
    struct Case {
        nlohmann::json status;
        bool confirms;
        const char* alert;
    };
    // resultStatus may arrive as a string or a number. Only 9000 confirms, each known failure code
    // shows its own message, and an unknown code or null shows nothing.
    const Case cases[] = {
        {"9000", true, ""},           {9000, true, ""},
        {"8000", false, "正在处理/知道了"}, {"4000", false, "支付失败/知道了"},
        {"6001", false, "支付取消/知道了"}, {"6002", false, "网络连接出错/知道了"},
        {"1234", false, ""},          {nullptr, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status.dump());
        app.server().clearRequests();
        const auto mark = markRequests(app.server());
        posted.clear();
        app.delegate()->AlipayDoWithResult({{"resultStatus", c.status}});
        ASSERT_TRUE(platform::testing::waitForRequests());
        if (c.confirms) {
            EXPECT_EQ(app.server().requestCount(kConfirmPath), 1u);
        } else {
            EXPECT_TRUE(receivedNothing(app.server(), kConfirmPath, mark));
        }
        EXPECT_EQ(posted.size(), c.confirms ? 1u : 0u);
        EXPECT_EQ(alertShown(), c.alert);
        if (app.ui().alert()) {
            // iRate is set to "1" just before answering, so a stored "100" afterward can only come
            // from this answer.
            UserDefaults::standard().setString("iRate", "1");
            ASSERT_TRUE(app.ui().answerAlert(0));
            // The delegate answers its payment alerts as it answers the rating question's first button.
            EXPECT_EQ(LaunchSupport::stored("iRate"), "100");
        }
    }
}

TEST_F(PaymentCallbackTest, WeChatReturnsAreReadByTheirRetKeyAlone)
{
    struct Case {
        const char* query;
        bool confirms;
        const char* alert;
    };
    const Case cases[] = {
        {"returnKey=&ret=0", true, ""},
        {"returnKey=&ret=-2", false, "支付取消/确定"},
        {"returnKey=&ret=1", false, "支付失败/确定"},
        // The later of two results decides.
        {"ret=1&ret=0", true, ""},
        {"ret=0&ret=-2", false, "支付取消/确定"},
        // Only the key itself counts, not a key or value that holds its letters.
        {"returnKey=0&ret=-2", false, "支付取消/确定"},
        {"secret=0", false, ""},
        {"code=ret", false, ""},
        {"returnKey=", false, ""},
        // A result that is not an integer is no payment.
        {"ret=abc", false, "支付失败/确定"},
        {"ret=0x", false, "支付失败/确定"},
        {"ret=", false, "支付失败/确定"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        app.server().clearRequests();
        const auto mark = markRequests(app.server());
        posted.clear();
        // Each query is added after the WeChat pay host, so the cases differ only in their query.
        std::string url = std::string("wx7d2c4e6a8b0f1e3a://pay/?") + c.query;
        // A pay return from the WeChat source is reported as handled whatever result it carries.
        EXPECT_TRUE(platform::Application::shared().handleOpenURL(url, kWeChatSource));
        ASSERT_TRUE(platform::testing::waitForRequests());
        if (c.confirms) {
            EXPECT_EQ(app.server().requestCount(kConfirmPath), 1u);
        } else {
            EXPECT_TRUE(receivedNothing(app.server(), kConfirmPath, mark));
        }
        EXPECT_EQ(alertShown(), c.alert);
        if (app.ui().alert()) {
            ASSERT_TRUE(app.ui().answerAlert(0));
        }
    }
}

TEST_F(PaymentCallbackTest, TheConfirmationAsksForTheStoredOrderWithTheSession)
{
    // The stored id holds & and =. Sent unescaped, it would end the OrderId value and add a second
    // IsPayYet.
    UserDefaults::standard().setString("OrderId", "77&IsPayYet=0");
    app.delegate()->RequestJudgeSue();
    // The loading overlay is up while the confirmation is pending and gone once it returns.
    EXPECT_EQ(app.ui().overlayText(), "努力加载中...");
    ASSERT_TRUE(platform::testing::waitForRequests());

    auto requests = app.server().requestsTo(kConfirmPath);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "GET");
    // A stored id is one value: it cannot add a parameter of its own.
    EXPECT_EQ(requests[0].queryParams, (devserver::RecordedRequest::Pairs{
                                           {"OrderId", "77&IsPayYet=0"}, {"IsPayYet", "1"}, {"Token", "T-1"}}));
    EXPECT_EQ(app.ui().overlayText(), "");
    ASSERT_EQ(posted.size(), 1u);
    // The notification carries the reply's Data object.
    EXPECT_EQ(std::any_cast<nlohmann::json>(posted[0]), (nlohmann::json{{"OrderId", "77"}, {"State", 1}}));
}

TEST_F(PaymentCallbackTest, OnlyAReplyWhoseCodeReadsZeroConfirms)
{
    struct Case {
        int status;
        const char* body;
        bool posts;
    };
    // Code 0 or "0" confirms. Other codes do not, and neither do a missing, null, partly numeric
    // or array Code, a body that is not an object or not JSON, or an HTTP 500. None of these
    // leaves the overlay or an alert behind.
    const Case cases[] = {
        {200, R"({"Code":0,"Data":{"OrderId":"77"}})", true},
        {200, R"({"Code":"0","Message":"ok"})", true},
        {200, R"({"Code":10001,"Message":"未支付"})", false},
        {200, R"({"Code":"40001","Message":"请重新登录"})", false},
        {200, R"({"Message":"ok","Data":{}})", false},
        {200, R"({"Code":null})", false},
        {200, R"({"Code":"0abc"})", false},
        {200, R"({"Code":[0]})", false},
        {200, R"([{"Code":0}])", false},
        {200, "<html>ok</html>", false},
        {200, "", false},
        {500, "Internal Server Error", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        posted.clear();
        app.server().setReply(kConfirmPath, c.status, c.body);
        app.delegate()->RequestJudgeSue();
        ASSERT_TRUE(platform::testing::waitForRequests());
        EXPECT_EQ(posted.size(), c.posts ? 1u : 0u);
        EXPECT_EQ(app.ui().overlayText(), "");
        EXPECT_EQ(app.ui().alert(), nullptr);
    }
    // "Data" missing: the confirmation still goes out, with no object.
    ASSERT_EQ(posted.size(), 0u);
    app.server().setReply(kConfirmPath, 200, R"({"Code":0})");
    app.delegate()->RequestJudgeSue();
    ASSERT_TRUE(platform::testing::waitForRequests());
    ASSERT_EQ(posted.size(), 1u);
    // A reply without Data posts with an empty std::any as its object.
    EXPECT_FALSE(posted[0].has_value());

    // No reply at all: the indicator goes, nothing is shown or posted.
    posted.clear();
    // With the server stopped the request can only fail, and the test expects that failure to pass
    // silently apart from removing the indicator.
    app.stopServer();
    app.delegate()->RequestJudgeSue();
    ASSERT_TRUE(platform::testing::waitForRequests(40));
    EXPECT_TRUE(posted.empty());
    EXPECT_EQ(app.ui().overlayText(), "");

    // A confirmation that cannot even be made says so.
    platform::Settings::setOverrides({{"CmsApiBaseUrl", "nope://127.0.0.1/api/"}});
    app.delegate()->RequestJudgeSue();
    ASSERT_TRUE(platform::testing::waitForRequests());
    EXPECT_TRUE(posted.empty());
    EXPECT_EQ(app.ui().toastText(), "系统错误");
}

TEST_F(PaymentCallbackTest, APlainlyMadeDelegateConfirmsAsTheApplicationsDoes)
{
    // The payment view keeps a delegate of its own, made without a launch.
    auto own = std::make_shared<RQAppDelegate>();
    own->AlipayDoWithResult({{"resultStatus", "9000"}});
    ASSERT_TRUE(platform::testing::waitForRequests());
    EXPECT_EQ(app.server().requestCount(kConfirmPath), 1u);
    EXPECT_EQ(posted.size(), 1u);
}

TEST_F(PaymentCallbackTest, TheShareReportSendsItsFieldsInOrder)
{
    // userId is numeric, and the form sends it as the text "42".
    CommonInstance::instance().userBean.userId = 42;
    UserDefaults::standard().setString("DeviceKey", "DEV-9");
    app.delegate()->RequestPostShare({{"TypeIndex", 2003}, {"TypeValue", "4"}, {"ShareType", "2"}});
    ASSERT_TRUE(platform::testing::waitForRequests());
    auto requests = app.server().requestsTo(kShareReportPath);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    // The fields go out as TypeValue, TypeIndex and ShareType, then the user id, token and device
    // key. The numeric TypeIndex 2003 is sent as text.
    EXPECT_EQ(requests[0].formFields, (devserver::RecordedRequest::Pairs{{"TypeValue", "4"},
                                                                         {"TypeIndex", "2003"},
                                                                         {"ShareType", "2"},
                                                                         {"UserIdx", "42"},
                                                                         {"Token", "T-1"},
                                                                         {"DeviceKey", "DEV-9"}}));
    // A failed report is lost without a word: the screen is as it was, both
    // while the report is under way and once its failure is back.
    const std::string before = app.ui().dump();
    for (bool cutOff : {false, true}) {
        SCOPED_TRACE(cutOff ? "connection dropped" : "HTTP 500");
        // Faults from the previous pass are cleared, so each pass has exactly one.
        app.server().clearFaults();
        if (cutOff)
            app.server().closeConnection(kShareReportPath);
        else
            app.server().fail(kShareReportPath, 500);
        // The 0.2 delay keeps the report pending long enough to compare the screen while it is
        // under way.
        app.server().delay(kShareReportPath, 0.2);
        app.server().clearRequests();
        app.delegate()->RequestPostShare({{"TypeIndex", "1"}, {"TypeValue", "0"}, {"ShareType", "1"}});
        // Waiting until the server has recorded the request makes the first comparison happen
        // mid-request. The second comparison happens after the failure is back.
        ASSERT_TRUE(platform::testing::waitFor([&] { return app.server().requestCount(kShareReportPath) == 1; }));
        EXPECT_EQ(app.ui().dump(), before);
        ASSERT_TRUE(platform::testing::waitForRequests());
        EXPECT_EQ(app.ui().dump(), before);
    }
}
