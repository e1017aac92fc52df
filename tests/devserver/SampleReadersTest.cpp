/*
 * Drives the dev server's sample routes over HTTP as reader A, reader B and a caller with no
 * session. The checks cover orders, addresses, favourites, reviews, comments and coins: each must
 * reach, and be changed by, only the session that owns them. Every request goes through send,
 * which puts the caller's token in place of "{token}" in both the path and the field values, and
 * most checks read the reply's JSON Code or Result. The order tests also check that prices and
 * counts are matched against the catalogue. They further check that payment happens only through a
 * PaymentNotices call naming a prepayment the server itself handed out.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "devserver/Door.h"
#include "devserver/SampleRoutes.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/PaymentNotices.h"
#include "platform/net/FormRequest.h"
#include "tests/server/ServerTest.h"

// The stand-in server asked over HTTP as two readers: the sample reader A,
// whose records the sample data holds, and B, who registered a moment ago,
// and as no reader at all.
namespace sample_readers_test {

namespace json = platform::json;

using Fields = std::vector<std::pair<std::string, std::string>>;

// The source tree comes from QUELMORA_SOURCE_DIR; when that variable is unset, the path is taken
// relative to the working directory.
std::string sampleFolder()
{
    const char* source = std::getenv("QUELMORA_SOURCE_DIR");
    return std::string(source ? source : ".") + "/devserver/data";
}

// The text with "{token}" standing for the token.
std::string withToken(std::string text, const std::string& token)
{
    // Each search resumes just past the inserted token, so a token that itself contains "{token}"
    // is not replaced again. For example, "/a?T={token}&U={token}" with token "xy" becomes
    // "/a?T=xy&U=xy". An empty token simply deletes each placeholder.
    for (auto at = text.find("{token}"); at != std::string::npos; at = text.find("{token}", at + token.size()))
        text.replace(at, 7, token);
    return text;
}

class SampleReadersTest : public platform::testing::ServerTest {
protected:
    // Used as the password when B registers and as Pwd when either reader logs in, so both readers
    // sign in with the same value.
    static constexpr const char* kDigest = "183970DD1CEFA6CE2FBC4DDF3235B4E6";

    void SetUp() override
    {
        ServerTest::SetUp();
        server.loadSampleData(sampleFolder());
        devserver::SampleRoutes::install(server, sampleFolder());
        // A comes straight from the sample data. B must first request a phone code, then register
        // with code "123456", and only then log in. The ASSERTs stop every test if either login
        // yields no token.
        a = tokenOf("13800138000");
        const std::string phone = "13912340000";
        send("GET", "/api/User/GetRegisterPhoneCode?Phone=" + phone + "&NewspaperGroupIdx=1");
        send("POST", "/api/User/Register", {{"Phone", phone}, {"Code", "123456"}, {"Password", kDigest}});
        b = tokenOf(phone);
        ASSERT_FALSE(a.empty());
        ASSERT_FALSE(b.empty());
    }

    // The token is read from the top-level Token field of the login reply, not from under Data.
    std::string tokenOf(const std::string& uid)
    {
        return json::textValue(json::parse(send("POST", "/api/Auth/CheckUserPWD", {{"Uid", uid}, {"Pwd", kDigest}}))
                                   .value_or(nullptr)["Token"]);
    }

    // The reply's body; "{token}" in the path stands for the token.
    std::string send(const std::string& method, std::string path, const Fields& fields = {},
                     const std::string& token = "")
    {
        // Substitution runs before the URL is built. The field values below get the same
        // treatment, so a body field of "{token}" carries the caller's session.
        path = withToken(path, token);
        auto request = platform::FormRequest::create(url(path));
        request->setRequestMethod(method);
        for (const auto& [key, value] : fields)
            request->addPostValue(key, withToken(value, token));
        request->startSynchronous();
        return request->responseString();
    }

    nlohmann::json sendJson(const std::string& method, const std::string& path, const Fields& fields = {},
                            const std::string& token = "")
    {
        // A body that does not parse becomes null, so codeOf and the index lookups in the tests
        // see no fields instead of throwing on a parse error.
        return json::parse(send(method, path, fields, token)).value_or(nullptr);
    }

    // Reads the top-level Code; the tests expect 40001 from every request made without a session.
    static int codeOf(const nlohmann::json& reply) { return json::intValue(json::member(reply, "Code")); }

    // Session tokens for A and B, set in SetUp.
    std::string a;
    std::string b;
};

TEST_F(SampleReadersTest, EachReadersRecordsReachThatReaderAloneAndNoRequestWithoutASession)
{
    // Each request as A, as B and with no session: the code each gets, and a
    // text of A's records that A's answer holds and neither other answer does.
    struct Case {
        const char* path;
        int codeA;
        int codeB;
        // Text from A's records that only A's reply may contain.
        const char* ofA;
    };
    // Where a request names one of A's own records by id (order 31001, order 31002, integral order
    // 8801), B is refused with 10001. List queries answer B with 0 but show only B's data.
    const Case cases[] = {
        {"/api/Pay/GetOrderPayDetail?OrderId=31001&Token={token}", 0, 10001, "QM20261210031001"},
        {"/api/Pay/GetOrderPayResult?OrderId=31002&IsPayYet=1&Token={token}", 0, 10001, "QM20261209031002"},
        {"/api/Pay/QueryUserOrders?Type=0&Page=1&PageSize=20&Token={token}", 0, 0, "QM20261210031001"},
        {"/api/User/QueryAddress?Token={token}&IsOnlyDefault=false&Page=1&PageSize=20", 0, 0, "林大川"},
        {"/webapi/Article/QueryUserCollections?Token={token}&TypeValue=4&PageSize=15&Page=1", 0, 0,
         "霁川地铁三号线今日开通试运营"},
        {"/api/Merchant/QueryFavoriteMerchants?Token={token}&Page=1&PageSize=15", 0, 0, "霁川山茶油坊"},
        {"/api/Merchant/QueryFavoriteProduct?Token={token}&PageSize=15&Page=1", 0, 0, "霁川山茶油礼盒"},
        {"/vote/api/MyColleActivity?NewsPaperGroupId=1&PageIndex=1&PageSize=15&Token={token}", 0, 0, "滨江亲子徒步"},
        {"/vote/api/MyParActivity?NewsPaperGroupId=1&PageIndex=1&PageSize=15&Token={token}", 0, 0, "滨江亲子徒步"},
        {"/api/User/QueryCommentWithMe/me?Token={token}&Page=1&PageSize=15", 0, 0, "终于等到这一天了"},
        {"/api/User/QueryCommentWithMe/other?Token={token}&Page=1&PageSize=15", 0, 0, "同意你的看法"},
        {"/api/User/QueryMyIntegralOrders?Page=1&PageSize=15&Token={token}", 0, 0, "VU20261201000001"},
        {"/api/User/GetOrderDetail?OrderIdx=8801&Token={token}", 0, 10001, "VU20261201000001"},
        {"/api/User/GetUserToDayIntegral?Token={token}", 0, 0, "5000"},
        {"/api/User/GetUserinfoByToken?Token={token}", 0, 0, "林小川"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // The same path is asked three times, differing only in the token put in place of
        // "{token}".
        const std::string ofA = send("GET", c.path, {}, a);
        const std::string ofB = send("GET", c.path, {}, b);
        const std::string ofNobody = send("GET", c.path, {}, "");
        EXPECT_EQ(codeOf(json::parse(ofA).value_or(nullptr)), c.codeA) << ofA;
        EXPECT_EQ(codeOf(json::parse(ofB).value_or(nullptr)), c.codeB) << ofB;
        // With no session every route answers 40001, whatever codeA and codeB are.
        EXPECT_EQ(codeOf(json::parse(ofNobody).value_or(nullptr)), 40001) << ofNobody;
        EXPECT_NE(ofA.find(c.ofA), std::string::npos) << ofA;
        EXPECT_EQ(ofB.find(c.ofA), std::string::npos) << ofB;
        EXPECT_EQ(ofNobody.find(c.ofA), std::string::npos) << ofNobody;
    }
}

TEST_F(SampleReadersTest, AnotherReaderChangesNoneOfTheReadersRecords)
{
    const std::string shops = "/api/Merchant/QueryFavoriteMerchants?Token={token}&Page=1&PageSize=15";
    const std::string goods = "/api/Merchant/QueryFavoriteProduct?Token={token}&PageSize=15&Page=1";
    const std::string articles = "/webapi/Article/QueryUserCollections?Token={token}&TypeValue=4&PageSize=15&Page=1";
    const std::string activities = "/vote/api/MyColleActivity?PageIndex=1&PageSize=15&Token={token}";
    const std::string addresses = "/api/User/QueryAddress?Token={token}&Page=1&PageSize=20";
    const std::string orders = "/api/Pay/QueryUserOrders?Type=0&Page=1&PageSize=20&Token={token}";
    // The first four lists are the favourite kinds, in the same order as the favourites pairs
    // below. Addresses and orders come last.
    const std::vector<std::string> lists = {shops, goods, articles, activities, addresses, orders};
    std::vector<std::string> before;
    for (const auto& list : lists)
        before.push_back(send("GET", list, {}, a));

    // B and no reader try each of A's favourites (shop, goods, article,
    // activity by the id each list keys it by), addresses and orders.
    const std::pair<const char*, const char*> favourites[] = {{"301", "1"}, {"1001", "2"}, {"1001", "4"}, {"88", "12"}};
    // The same attempts are made as B and then with an empty token.
    for (const std::string& token : {b, std::string()}) {
        SCOPED_TRACE(token.empty() ? "no session" : "reader B");
        for (const auto& [id, kind] : favourites)
            send("POST", "/webapi/Article/DeleteCollection",
                 {{"TypeIndex", id}, {"Token", "{token}"}, {"UserIdx", "10086"}, {"TypeValue", kind}}, token);
        // B's attempts on A's records get 10001, while the no-session attempts get 40001.
        const int refused = token.empty() ? 40001 : 10001;
        // Address 502 is updated and address 501 deleted; refunding order 31002 and prepaying
        // 31001 are also tried. Each of these must be refused.
        EXPECT_EQ(codeOf(sendJson("POST", "/api/User/Address/update?Token={token}",
                                  {{"ID", "502"}, {"Name", "别人"}, {"IsDefault", "true"}}, token)), refused);
        EXPECT_EQ(codeOf(sendJson("POST", "/api/User/Address/delete?Token={token}", {{"ID", "501"}}, token)), refused);
        EXPECT_EQ(codeOf(sendJson("GET", "/api/Pay/Order/Refund?OrderId=31002&Token={token}", {}, token)), refused);
        EXPECT_EQ(codeOf(sendJson("POST", "/api/Pay/PrePay?OrderID=31001&PayWay=ZFB&Token={token}", {}, token)), refused);
    }
    // Each of A's lists must be byte-for-byte what it was before any of the attempts.
    for (std::size_t i = 0; i < lists.size(); ++i)
        EXPECT_EQ(send("GET", lists[i], {}, a), before[i]) << lists[i];

    // A's own removal takes each kind out, goods by their own key too.
    for (const auto& [id, kind] : favourites) {
        const auto reply = sendJson("POST", "/webapi/Article/DeleteCollection",
                                    {{"TypeIndex", id}, {"Token", "{token}"}, {"UserIdx", "10086"}, {"TypeValue", kind}}, a);
        // A's own deletion of each kind answers Result 1.
        EXPECT_EQ(json::intValue(reply["Result"]), 1) << kind;
    }
    // Only the four favourite lists change; A's addresses and orders are left out of this check.
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_NE(send("GET", lists[i], {}, a), before[i]) << lists[i];
    // Removing goods 1001 leaves goods 1002 among A's favourites, so the deletion matched on that
    // one goods id alone.
    EXPECT_EQ(send("GET", goods, {}, a).find("\"SalesPromotion_Idx\":1001"), std::string::npos);
    EXPECT_NE(send("GET", goods, {}, a).find("\"SalesPromotion_Idx\":1002"), std::string::npos);
}

TEST_F(SampleReadersTest, WhatAReaderPostsIsSignedWithTheSessionsReader)
{
    // B names A in every field a form could carry.
    const auto review = sendJson("POST", "/api/Merchant/Comment/create?Type=1&Id=301",
                                 {{"Token", "{token}"}, {"Uid", "13800138000"}, {"UserIdx", "10086"}, {"Value", "5"},
                                  {"Detail", "冒名的评价"}},
                                 b);
    ASSERT_EQ(codeOf(review), 0) << review.dump();
    // Reading reviews needs no token.
    const auto reviews = sendJson("GET", "/api/Merchant/QueryComments?Type=1&Id=301&Page=1&PageSize=20");
    EXPECT_EQ(json::textValue(reviews["Data"]["Data"][0]["Detail"]), "冒名的评价");
    EXPECT_EQ(json::textValue(reviews["Data"]["Data"][0]["UserName"]), "13912340000");

    const auto comment = sendJson("POST", "/webapi/Article/Comment",
                                  {{"ArticleId", "1001"}, {"Detail", "我的第一条评论"}, {"Token", "{token}"},
                                   {"UserIdx", "10086"}, {"TypeValue", "4"}},
                                  b);
    EXPECT_EQ(json::intValue(comment["Result"]), 1) << comment.dump();
    // It is B's own comment, after B's review, and A's list is as it was.
    const std::string mine = "/api/User/QueryCommentWithMe/me?Token={token}&Page=1&PageSize=15";
    // B's list holds the review and the article comment. Entry 0 is the comment (its Title is the
    // article's), so the newer item leads.
    const auto ofB = sendJson("GET", mine, {}, b)["Data"]["Data"];
    ASSERT_EQ(ofB.size(), 2u) << ofB.dump();
    EXPECT_EQ(json::textValue(ofB[0]["Uid"]), "13912340000");
    EXPECT_EQ(json::textValue(ofB[0]["Title"]), "霁川地铁三号线今日开通试运营");
    // A's list must not contain B's comment.
    EXPECT_EQ(send("GET", mine, {}, a).find("我的第一条评论"), std::string::npos);
}

TEST_F(SampleReadersTest, AnOrderIsMadeAtTheCataloguesPriceAndCountOnly)
{
    // Goods 1001 cost 12.50, at most 5 at a time, with 5.00 freight; voucher
    // 2001 costs 29.90 with none.
    struct Case {
        const char* goods;
        const char* count;
        const char* price;
        int code;
    };
    // Prices traced: 3 × 12.50 = 37.50, plus 5.00 freight, gives 42.50; 5 × 12.50 + 5.00 = 67.50.
    // Any other price, an empty one included, gets 10003. Counts of 6 or 0 get 10002, whatever
    // price is sent.
    const Case cases[] = {
        {"1001", "3", "42.50", 0},
        {"1001", "5", "67.50", 0},
        {"2001", "1", "29.90", 0},
        {"1001", "3", "0", 10003},
        {"1001", "3", "37.50", 10003}, // the freight left out
        {"1001", "3", "42.49", 10003},
        {"1001", "3", "", 10003},
        {"1001", "6", "80.00", 10002},
        {"1001", "0", "5.00", 10002},
        // What is no plain count or price is refused at the door.
        {"1001", "3", "42.50abc", devserver::Door::kRefused},
        {"1001", "1000000", "-5", devserver::Door::kRefused},
        {"1001", "-1", "-7.50", devserver::Door::kRefused},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.goods) + " x " + c.count + " at " + c.price);
        const auto reply = sendJson("POST", "/api/Pay/GenerateOrders?Token={token}",
                                    {{"NewsPaperGroupId", "1"}, {"Coupon_Idx", c.goods}, {"Count", c.count},
                                     {"Price", c.price}, {"UserAddressIdx", "501"}, {"LeaveWord", ""}},
                                    a);
        EXPECT_EQ(codeOf(reply), c.code) << reply.dump();
        // Order_Idx is present exactly when the order was made.
        EXPECT_EQ(json::textValue(json::member(json::member(reply, "Data"), "Order_Idx")).empty(), c.code != 0);
    }
    // An empty token is refused with 40001 before price or count matter.
    EXPECT_EQ(codeOf(sendJson("POST", "/api/Pay/GenerateOrders?Token=",
                              {{"Coupon_Idx", "1001"}, {"Count", "1"}, {"Price", "17.50"}})),
              40001);
}

TEST_F(SampleReadersTest, AnOrderIsPaidByThePaymentProvidersNoticeAloneAndReadingChangesNothing)
{
    // Makes an order for one item of the given goods at the given price and returns its Order_Idx,
    // which is empty on failure.
    auto order = [&](const char* goods, const char* price) {
        return json::textValue(sendJson("POST", "/api/Pay/GenerateOrders?Token={token}",
                                        {{"Coupon_Idx", goods}, {"Count", "1"}, {"Price", price}}, a)["Data"]["Order_Idx"]);
    };
    auto status = [&](const std::string& id) {
        return json::intValue(sendJson("GET", "/api/Pay/GetOrderPayDetail?OrderId=" + id + "&Token={token}", {}, a)["Data"]["OrderStatus"]);
    };
    auto confirm = [&](const std::string& id) {
        return sendJson("GET", "/api/Pay/GetOrderPayResult?OrderId=" + id + "&IsPayYet=1&Token={token}", {}, a);
    };

    // An order of something to pay: neither reading it nor asking for its
    // result pays it, nor a notice of a payment the server never handed out.
    const std::string id = order("2001", "29.90");
    ASSERT_FALSE(id.empty());
    // The status is read and the result confirmed twice, to show that neither read changes the
    // order: the status stays 0 and confirm keeps answering 10004.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(status(id), 0);
        EXPECT_EQ(codeOf(confirm(id)), 10004);
    }
    EXPECT_EQ(status("31001"), 0);
    // The test builds this trade id itself, so the server never handed it out, and the notice
    // leaves the order unpaid.
    platform::PaymentNotices::paid(platform::PaymentNotices::kWeChat, "wx-prepay-" + id);
    EXPECT_EQ(codeOf(confirm(id)), 10004);

    // The provider's notice of the payment that the prepayment handed out
    // pays it, with that method; each provider names the trade its own way.
    const auto wx = sendJson("POST", "/api/Pay/PrePay?OrderID=" + id + "&PayWay=WX&Token={token}", {}, a);
    // WeChat notices name the trade by PrePayID, while Alipay notices, below, use Package.
    platform::PaymentNotices::paid(platform::PaymentNotices::kWeChat, json::textValue(wx["Data"]["PrePayID"]));
    const auto paid = confirm(id);
    EXPECT_EQ(codeOf(paid), 0) << paid.dump();
    EXPECT_EQ(json::intValue(paid["Data"]["OrderStatus"]), 1);
    EXPECT_EQ(json::textValue(paid["Data"]["PayWay"]), "WX");
    const auto zfb = sendJson("POST", "/api/Pay/PrePay?OrderID=31004&PayWay=ZFB&Token={token}", {}, a);
    platform::PaymentNotices::paid(platform::PaymentNotices::kAlipay, json::textValue(zfb["Data"]["Package"]));
    EXPECT_EQ(json::textValue(confirm("31004")["Data"]["PayWay"]), "ZFB");

    // An order with nothing to pay is paid as it is made.
    const std::string free = order("2002", "0.00");
    EXPECT_EQ(status(free), 1);
    EXPECT_EQ(codeOf(confirm(free)), 0);

    // A notice pays only an order that waits for its payment: one that comes
    // again after a refund, or for an order being refunded, refunded or
    // closed, changes nothing.
    ASSERT_EQ(codeOf(sendJson("GET", "/api/Pay/Order/Refund?OrderId=" + id + "&Token={token}", {}, a)), 0);
    // A refunded order reads -2, and a repeated notice leaves it at -2.
    ASSERT_EQ(status(id), -2);
    platform::PaymentNotices::paid(platform::PaymentNotices::kWeChat, json::textValue(wx["Data"]["PrePayID"]));
    EXPECT_EQ(status(id), -2) << "a notice after the refund";
    // Sample orders already in states -2, -1 and -3 are still given a prepayment (Code 0), but its
    // notice leaves each state unchanged.
    for (const auto& [settled, was] : {std::pair{"31006", -2}, std::pair{"31007", -1}, std::pair{"31008", -3}}) {
        SCOPED_TRACE(settled);
        const auto trade = sendJson("POST", std::string("/api/Pay/PrePay?OrderID=") + settled + "&PayWay=WX&Token={token}",
                                    {}, a);
        ASSERT_EQ(codeOf(trade), 0);
        platform::PaymentNotices::paid(platform::PaymentNotices::kWeChat, json::textValue(trade["Data"]["PrePayID"]));
        EXPECT_EQ(status(settled), was);
    }
}

TEST_F(SampleReadersTest, AReviewAndARefundStayWhateverTheServerForgetsOfItsRequests)
{
    auto statusOf = [&](const char* id) {
        return json::intValue(
            sendJson("GET", std::string("/api/Pay/GetOrderPayDetail?OrderId=") + id + "&Token={token}", {}, a)["Data"]["OrderStatus"]);
    };
    // Order 31003 starts at status 2, and reviewing it with its OrderId moves it to 3.
    ASSERT_EQ(statusOf("31003"), 2);
    const auto review = sendJson("POST", "/api/Merchant/Comment/create?OrderId=31003&Type=2&Id=1002",
                                 {{"Token", "{token}"}, {"Uid", "13800138000"}, {"Value", "4"}, {"Detail", "好"}}, a);
    ASSERT_EQ(codeOf(review), 0);
    EXPECT_EQ(statusOf("31003"), 3);
    // The first refund of 31002 succeeds; a second one answers 10002.
    EXPECT_EQ(codeOf(sendJson("GET", "/api/Pay/Order/Refund?OrderId=31002&Token={token}", {}, a)), 0);
    EXPECT_EQ(codeOf(sendJson("GET", "/api/Pay/Order/Refund?OrderId=31002&Token={token}", {}, a)), 10002);
    // The request log is for tests to read; what an order is never depends on it.
    server.clearRequests();
    EXPECT_EQ(statusOf("31003"), 3);
    EXPECT_EQ(statusOf("31002"), -2);
}

// The profile's Expand.IntegralCount and the coin centre's AllIntegral must agree for both
// readers, before and after the changes.
TEST_F(SampleReadersTest, TheProfileAndTheCoinCentreTellOneCountOfCoins)
{
    auto profile = [&](const std::string& token) {
        return json::longValue(sendJson("GET", "/api/User/GetUserinfoByToken?Token={token}", {}, token)["Data"]["Expand"]["IntegralCount"]);
    };
    auto centre = [&](const std::string& token) {
        return json::longValue(sendJson("GET", "/api/User/GetUserToDayIntegral?Token={token}", {}, token)["Data"]["AllIntegral"]);
    };
    EXPECT_EQ(profile(a), 5000);
    EXPECT_EQ(centre(a), 5000);
    EXPECT_EQ(profile(b), 0);
    EXPECT_EQ(centre(b), 0);

    const auto exchange = sendJson("POST", "/api/User/GenerateIntegralOrders?Token={token}",
                                   {{"Coupon_Idx", "702"}, {"Count", "1"}, {"Price", "12"}}, a);
    // Exchanging item 702 at price 12, then signing in once, leaves A at 4998. This is consistent
    // with 5000 − 12 + 10, and 10 is what B's single sign-in gives from 0.
    ASSERT_EQ(codeOf(exchange), 0) << exchange.dump();
    sendJson("GET", "/api/User/SignIn?Token={token}", {}, a);
    sendJson("GET", "/api/User/SignIn?Token={token}", {}, b);
    EXPECT_EQ(profile(a), 4998);
    EXPECT_EQ(centre(a), 4998);
    EXPECT_EQ(profile(b), 10);
    EXPECT_EQ(centre(b), 10);
    // A login tells the same count.
    const auto login = sendJson("POST", "/api/Auth/CheckUserPWD", {{"Uid", "13800138000"}, {"Pwd", kDigest}});
    // The login reply carries the same count under Data.Expand.
    EXPECT_EQ(json::longValue(login["Data"]["Expand"]["IntegralCount"]), 4998);
}

} // namespace sample_readers_test
