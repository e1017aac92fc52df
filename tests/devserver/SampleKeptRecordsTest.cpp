/*
 * Checks over HTTP what the sample server remembers for the length of a run: favourites, the
 * profile's counts, the time and picture of new orders, reviews of orders a shop has taken,
 * invitation codes, directory lists, the paging of posted comments, and how two servers in one
 * process keep their payments apart. SetUp loads the sample data, installs the sample routes and
 * keeps the handle they return, so that tests can call its use function; it then signs in sample
 * reader A and registers and signs in a new reader B. send puts the token in place of each
 * "{token}" in the path and the form, and the small helpers built on it read profiles, make orders
 * and post favourites and reviews.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "devserver/DevServer.h"
#include "devserver/SampleRoutes.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/PaymentNotices.h"
#include "platform/net/FormRequest.h"
#include "tests/server/ServerTest.h"

// What a reader does is kept by the stand-in server for the run, asked over
// HTTP as the sample reader A and as B, who registered a moment ago: their
// favourites, the profile's counts, the times and pictures of what they make,
// the reviews of their orders and their invitation codes.
namespace sample_kept_records_test {

namespace json = platform::json;

using KeptFields = std::vector<std::pair<std::string, std::string>>;

std::string keptSampleFolder()
{
    const char* source = std::getenv("QUELMORA_SOURCE_DIR");
    return std::string(source ? source : ".") + "/devserver/data";
}

class SampleKeptRecordsTest : public platform::testing::ServerTest {
protected:
    // Password digest sent when B registers and whenever either reader signs in, so the one value
    // opens both accounts.
    static constexpr const char* kDigest = "183970DD1CEFA6CE2FBC4DDF3235B4E6";

    void SetUp() override
    {
        ServerTest::SetUp();
        server.loadSampleData(keptSampleFolder());
        // Kept so that tests can call installed.use to mark an order as taken by the shop.
        installed = devserver::SampleRoutes::install(server, keptSampleFolder());
        a = tokenOf("13800138000");
        // B's phone code is requested just before registering; B is then signed in like A, and the
        // asserts stop every test whose sign-ins gave no token.
        send("GET", "/api/User/GetRegisterPhoneCode?Phone=13912340000&NewspaperGroupIdx=1");
        send("POST", "/api/User/Register", {{"Phone", "13912340000"}, {"Code", "123456"}, {"Password", kDigest}});
        b = tokenOf("13912340000");
        ASSERT_FALSE(a.empty());
        ASSERT_FALSE(b.empty());
    }

    // Signs in by phone number with the shared digest and returns the reply's Token.
    std::string tokenOf(const std::string& uid)
    {
        return json::textValue(json::member(
            sendJson("POST", "/api/Auth/CheckUserPWD", {{"Uid", uid}, {"Pwd", kDigest}}), "Token"));
    }

    // The reply's body; the token goes into the query or the form where
    // "{token}" stands. The request goes to `to`, the test's server unless named.
    std::string send(const std::string& method, std::string path, KeptFields fields = {}, const std::string& token = "",
                     const devserver::DevServer* to = nullptr)
    {
        auto withToken = [&token](std::string text) {
            // Replaces every "{token}" (7 characters) with the token, resuming the search past the
            // inserted text so the token itself is never rescanned. With an empty token
            // "?Token={token}" becomes "?Token=", which is how the tests send a request without a
            // session.
            for (auto at = text.find("{token}"); at != std::string::npos; at = text.find("{token}", at + token.size()))
                text.replace(at, 7, token);
            return text;
        };
        // Goes to the named server when one is given, otherwise to the fixture's own.
        auto request = platform::FormRequest::create((to ? to : &server)->url(withToken(path)));
        request->setRequestMethod(method);
        for (const auto& [key, value] : fields)
            request->addPostValue(key, withToken(value));
        request->startSynchronous();
        return request->responseString();
    }

    nlohmann::json sendJson(const std::string& method, const std::string& path, KeptFields fields = {},
                            const std::string& token = "", const devserver::DevServer* to = nullptr)
    {
        // A body that does not parse yields JSON null.
        return json::parse(send(method, path, std::move(fields), token, to)).value_or(nullptr);
    }

    static int codeOf(const nlohmann::json& reply) { return json::intValue(json::member(reply, "Code")); }

    nlohmann::json profileOf(const std::string& token)
    {
        return json::member(sendJson("GET", "/api/User/GetUserinfoByToken?Token={token}", {}, token), "Data");
    }

    long long countOf(const std::string& token, const char* key)
    {
        // Reads one count, such as OrderCount, from the profile's Expand object.
        return json::longValue(json::member(json::member(profileOf(token), "Expand"), key));
    }

    nlohmann::json favourite(const std::string& path, const std::string& kind, const std::string& id,
                             const std::string& token)
    {
        // The same form serves PostCollection and DeleteCollection; their replies carry Result 1
        // when accepted and 0 when refused.
        return sendJson("POST", path,
                        {{"TypeIndex", id}, {"UserIdx", "0"}, {"Token", "{token}"}, {"TypeValue", kind}, {"DeviceKey", "k"}},
                        token);
    }

    // The order's id, made by the reader at the catalogue's price.
    std::string order(const std::string& token, const char* goods, const char* price, const char* address = "")
    {
        // Count is fixed at 1, so the price passed is the unit price; returns Order_Idx from the
        // reply's Data.
        return json::textValue(json::member(
            json::member(sendJson("POST", "/api/Pay/GenerateOrders?Token={token}",
                                  {{"Coupon_Idx", goods}, {"Count", "1"}, {"Price", price}, {"UserAddressIdx", address}},
                                  token),
                         "Data"),
            "Order_Idx"));
    }

    nlohmann::json orderDetail(const std::string& token, const std::string& id)
    {
        return json::member(sendJson("GET", "/api/Pay/GetOrderPayDetail?OrderId=" + id + "&Token={token}", {}, token),
                            "Data");
    }

    nlohmann::json review(const std::string& token, const std::string& orderId, const std::string& goods)
    {
        // Type 2 with Id naming the goods and OrderId naming the order; the tests below show the
        // server takes it only from the order's reader, for the order's own goods, once the shop
        // has taken the order.
        return sendJson("POST", "/api/Merchant/Comment/create?Id=" + goods + "&Type=2&OrderId=" + orderId + "&Token={token}",
                        {{"Uid", "x"}, {"Token", "{token}"}, {"TypeValue", "0"}, {"Detail", "好用"}, {"TableIndex", goods},
                         {"Value", "5"}, {"Expense", "10"}, {"FlowIdx", "0"}},
                        token);
    }

    // Handle returned by install; its use member accepts an order's number, its id or its
    // extraction code.
    devserver::SampleRoutes::Installed installed;
    std::string a;
    std::string b;
};

// How many records of the list reply (wherever it holds them) show the text.
int recordsShowing(const std::string& reply, const std::string& text)
{
    auto value = json::parse(reply).value_or(nullptr);
    auto data = json::member(value, "Data");
    // List replies come in three shapes: Data is the list itself, or Data.ArticleList is for
    // article lists, or else Data.Data for paged lists.
    const nlohmann::json& list = data.is_array()                               ? data
                                 : json::member(data, "ArticleList").is_array() ? json::member(data, "ArticleList")
                                                                                : json::member(data, "Data");
    int count = 0;
    for (const auto& record : list)
        count += record.dump().find(text) != std::string::npos;
    return count;
}

TEST_F(SampleKeptRecordsTest, AFavouriteOfEveryKindJoinsTheReadersOwnListAndARemovalLeavesIt)
{
    struct Case {
        const char* kind;
        const char* id;
        const char* list;
        const char* shows;
    };
    const Case cases[] = {
        {"4", "1002", "/webapi/Article/QueryUserCollections?Token={token}&TypeValue=4&PageSize=15&Page=1",
         "市政府发布春季出行提示"},
        {"10", "10102", "/webapi/Article/QueryUserCollections?Token={token}&TypeValue=710&PageSize=15&Page=1",
         "通知公告2"},
        {"1", "302", "/api/Merchant/QueryFavoriteMerchants?Token={token}&Page=1&PageSize=15", "云雾茶庄"},
        {"2", "1002", "/api/Merchant/QueryFavoriteProduct?Token={token}&PageSize=15&Page=1", "高山云雾绿茶"},
        {"12", "501", "/vote/api/MyColleActivity?NewsPaperGroupId=1&PageIndex=1&PageSize=15&Token={token}",
         "霁川十大特色小吃评选"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("kind ") + c.kind);
        // B starts without the entry, and A's whole list is saved to prove that B's changes leave
        // it unchanged byte for byte.
        ASSERT_EQ(send("GET", c.list, {}, b).find(c.shows), std::string::npos);
        const std::string ofA = send("GET", c.list, {}, a);
        // Added twice, it is listed once, and to the reader who added it alone.
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(json::intValue(favourite("/webapi/Article/PostCollection", c.kind, c.id, b)["Result"]), 1);
        EXPECT_EQ(recordsShowing(send("GET", c.list, {}, b), c.shows), 1) << send("GET", c.list, {}, b);
        EXPECT_EQ(send("GET", c.list, {}, a), ofA);
        // Removal also answers 1, and the entry leaves B's list.
        EXPECT_EQ(json::intValue(favourite("/webapi/Article/DeleteCollection", c.kind, c.id, b)["Result"]), 1);
        EXPECT_EQ(send("GET", c.list, {}, b).find(c.shows), std::string::npos);
    }
    // Nothing a sample file lacks, and nothing without a session.
    EXPECT_EQ(json::intValue(favourite("/webapi/Article/PostCollection", "4", "999999", b)["Result"]), 0);
    EXPECT_EQ(json::intValue(favourite("/webapi/Article/PostCollection", "12", "999999", b)["Result"]), 0);
    EXPECT_EQ(json::intValue(favourite("/webapi/Article/PostCollection", "1", "302", "")["Result"]), 0);
    // Every accepted add was removed and the refused ones never counted, so B's count is back to
    // 0.
    EXPECT_EQ(countOf(b, "CollectCount"), 0);
}

TEST_F(SampleKeptRecordsTest, TheProfilesCountsAreTheReadersOwnRecords)
{
    // The sample reader's counts are those of the lists the server serves.
    auto listed = [&](const std::string& path, const char* data) {
        const auto reply = sendJson("GET", path, {}, a);
        // A null data key means Data is itself the list, as in the vote reply.
        const auto& items = data ? json::member(json::member(reply, "Data"), data) : json::member(reply, "Data");
        return static_cast<long long>(items.size());
    };
    // Each list is read with PageSize 100 and compared by its length.
    EXPECT_EQ(countOf(a, "OrderCount"), listed("/api/Pay/QueryUserOrders?Type=0&Page=1&PageSize=100&Token={token}", "Data"));
    EXPECT_EQ(countOf(a, "CommentCount"), listed("/api/User/QueryCommentWithMe/me?Token={token}&Page=1&PageSize=100", "Data"));
    // CollectCount adds up all five favourite lists: articles under both type values, shops,
    // products and activities.
    EXPECT_EQ(countOf(a, "CollectCount"),
              listed("/webapi/Article/QueryUserCollections?Token={token}&TypeValue=4&PageSize=100&Page=1", "ArticleList")
                  + listed("/webapi/Article/QueryUserCollections?Token={token}&TypeValue=710&PageSize=100&Page=1",
                           "ArticleList")
                  + listed("/api/Merchant/QueryFavoriteMerchants?Token={token}&Page=1&PageSize=100", "Data")
                  + listed("/api/Merchant/QueryFavoriteProduct?Token={token}&PageSize=100&Page=1", "Data")
                  + listed("/vote/api/MyColleActivity?PageIndex=1&PageSize=100&Token={token}", nullptr));

    // A new reader's follow an order, a favourite and a comment, in the
    // profile and in the next sign-in alike.
    for (const char* key : {"OrderCount", "CollectCount", "CommentCount"})
        EXPECT_EQ(countOf(b, key), 0) << key;
    // One order, two favourites (a product and an activity) and one article comment must give
    // counts of 1, 2 and 1.
    ASSERT_FALSE(order(b, "2001", "29.90").empty());
    favourite("/webapi/Article/PostCollection", "2", "1003", b);
    favourite("/webapi/Article/PostCollection", "12", "502", b);
    send("POST", "/webapi/Article/Comment",
         {{"ArticleId", "1001"}, {"TypeValue", "4"}, {"Detail", "好消息"}, {"Token", "{token}"}}, b);
    EXPECT_EQ(countOf(b, "OrderCount"), 1);
    EXPECT_EQ(countOf(b, "CollectCount"), 2);
    EXPECT_EQ(countOf(b, "CommentCount"), 1);
    // Signing in again returns the same counts under Data.Expand.
    auto signIn = sendJson("POST", "/api/Auth/CheckUserPWD", {{"Uid", "13912340000"}, {"Pwd", kDigest}});
    EXPECT_EQ(json::longValue(signIn["Data"]["Expand"]["OrderCount"]), 1);
    EXPECT_EQ(json::longValue(signIn["Data"]["Expand"]["CollectCount"]), 2);
}

TEST_F(SampleKeptRecordsTest, WhatAReaderMakesNowCarriesTheClocksTimeAndItsGoodsPicture)
{
    // Weeks after the tests' first day, so that no fixed date passes for today.
    platform::Clock::advance(40 * 86400.0 + 3600);
    const platform::DateFormatter dayOf("yyyy-MM-dd");
    const platform::DateFormatter digitsOf("yyyyMMdd");
    // The day the server should stamp on whatever is made from here on.
    const std::string today = dayOf.stringFromDate(platform::Clock::now());

    // Goods delivered to an address, and a free voucher, paid as it is made.
    auto goods = orderDetail(b, order(b, "1002", "37.40", ""));
    EXPECT_TRUE(json::textValue(goods["CreateTime"]).starts_with(today + "T")) << goods.dump();
    // The order number's first 10 characters are "QM" followed by the eight digits of the clock's
    // day.
    EXPECT_EQ(json::textValue(goods["OrderNo"]).substr(0, 10), "QM" + digitsOf.stringFromDate(platform::Clock::now()));
    // The goods' sample picture, resolved against this server's own URL.
    EXPECT_EQ(json::textValue(goods["Image"]), url("/site/upload/news/thumb02.jpg"));
    // At 0.00 voucher 2002 is paid as it is made: status 1, PayTime today, and ValidTime 90 days
    // ahead at the last second of that day.
    auto voucher = orderDetail(b, order(b, "2002", "0.00"));
    EXPECT_EQ(json::intValue(voucher["OrderStatus"]), 1);
    EXPECT_TRUE(json::textValue(voucher["PayTime"]).starts_with(today + "T")) << voucher.dump();
    EXPECT_EQ(json::textValue(voucher["ValidTime"]),
              dayOf.stringFromDate(platform::Clock::now() + 90 * 86400.0) + "T23:59:59");
    EXPECT_FALSE(json::textValue(voucher["Image"]).empty()) << voucher.dump();
    // The sample reader's order names the sample address it is sent to.
    EXPECT_EQ(json::textValue(orderDetail(a, order(a, "1002", "37.40", "501"))["UserAddress"]["ID"]), "501");

    // A coin exchange, newest first among the reader's exchanges.
    auto exchanged = sendJson("POST", "/api/User/GenerateIntegralOrders?Token={token}",
                                    {{"Coupon_Idx", "702"}, {"Count", "1"}, {"Price", "12"}, {"UserAddressIdx", ""}}, a);
    const std::string coinOrder = json::textValue(exchanged["Data"]["Order_Idx"]);
    auto coinDetail = sendJson("GET", "/api/User/GetOrderDetail?OrderIdx=" + coinOrder + "&Token={token}", {}, a);
    // The coin order is stamped with the clock's day as well.
    EXPECT_TRUE(json::textValue(coinDetail["Data"]["CreateDateTime"]).starts_with(today + "T")) << coinDetail.dump();
    auto exchanges = sendJson("GET", "/api/User/QueryMyIntegralOrders?Page=1&PageSize=15&Token={token}", {}, a);
    EXPECT_EQ(json::textValue(exchanges["Data"]["Data"][0]["OrderIdx"]), coinOrder) << exchanges.dump();

    // A comment and a review.
    send("POST", "/webapi/Article/Comment",
         {{"ArticleId", "1001"}, {"TypeValue", "4"}, {"Detail", "今天的评论"}, {"Token", "{token}"}}, b);
    auto mine = sendJson("GET", "/api/User/QueryCommentWithMe/me?Token={token}&Page=1&PageSize=15", {}, b);
    // B's comment comes first in B's own list, stamped today.
    EXPECT_TRUE(json::textValue(mine["Data"]["Data"][0]["PostDate"]).starts_with(today + "T")) << mine.dump();
    // A shop review (Type 1, shop 301) made without an order.
    sendJson("POST", "/api/Merchant/Comment/create?Id=301&Type=1&OrderId=&Token={token}",
             {{"Token", "{token}"}, {"Detail", "店不错"}, {"Value", "4"}, {"Expense", "30"}}, b);
    auto reviews = sendJson("GET", "/api/Merchant/QueryComments?Id=301&Type=1&Page=1&PageSize=20");
    EXPECT_TRUE(json::textValue(reviews["Data"]["Data"][0]["PostDate"]).starts_with(today + "T")) << reviews.dump();
    // The shop's review joins the reader's own comments as a review of that shop.
    mine = sendJson("GET", "/api/User/QueryCommentWithMe/me?Token={token}&Page=1&PageSize=15", {}, b);
    // Read again, the shop review leads, ahead of the article comment, carrying type 1, the shop's
    // id and the shop's name as its title.
    EXPECT_EQ(json::textValue(mine["Data"]["Data"][0]["Detail"]), "店不错") << mine.dump();
    EXPECT_EQ(json::textValue(mine["Data"]["Data"][0]["TypeValue"]), "1");
    EXPECT_EQ(json::textValue(mine["Data"]["Data"][0]["TableIndex"]), "301");
    EXPECT_EQ(json::textValue(mine["Data"]["Data"][0]["Title"]), "霁川山茶油坊");
}

TEST_F(SampleKeptRecordsTest, AnOrderTheShopTookTakesOneReviewFromItsReaderAlone)
{
    using Result = devserver::SampleOrders::OrderUse::Result;
    const std::string paid = order(b, "2002", "0.00");
    const std::string unpaid = order(b, "2001", "29.90");
    // Order status as B's detail shows it; traced below, 0 is unpaid, 1 paid, 2 taken by the shop
    // and 3 reviewed.
    auto stateOf = [&](const std::string& id) { return json::intValue(orderDetail(b, id)["OrderStatus"]); };

    // Not yet used: no review.
    EXPECT_EQ(codeOf(review(b, paid, "2002")), 10002);
    ASSERT_TRUE(installed.use);
    // use refuses an unpaid order and a number it does not know, changing neither.
    EXPECT_EQ(installed.use(unpaid).result, Result::NotPaid);
    EXPECT_EQ(installed.use("QM0").result, Result::Unknown);
    // The shop takes it by the number the reader reads off the order.
    const auto taken = installed.use(json::textValue(orderDetail(b, paid)["OrderNo"]));
    EXPECT_EQ(taken.result, Result::Used);
    EXPECT_EQ(stateOf(paid), 2);
    EXPECT_EQ(stateOf(unpaid), 0);
    // Given the order id this time, a second use reports NotPaid, so an order is taken once only.
    EXPECT_EQ(installed.use(paid).result, Result::NotPaid) << "taken twice";

    // Another reader, and other goods than the order's, are refused; then the
    // reader's review is taken once.
    EXPECT_EQ(codeOf(review(a, paid, "2002")), 10002);
    EXPECT_EQ(codeOf(review(b, paid, "1001")), 10002);
    EXPECT_EQ(stateOf(paid), 2);
    // The refused reviews neither advanced the status nor counted as comments.
    EXPECT_EQ(countOf(b, "CommentCount"), 0);
    EXPECT_EQ(codeOf(review(b, paid, "2002")), 0);
    EXPECT_EQ(stateOf(paid), 3);
    // The review is the reader's own comment too, counted as one.
    const auto mine = sendJson("GET", "/api/User/QueryCommentWithMe/me?Token={token}&Page=1&PageSize=15", {}, b);
    ASSERT_EQ(json::member(json::member(mine, "Data"), "Data").size(), 1u) << mine.dump();
    EXPECT_EQ(json::textValue(mine["Data"]["Data"][0]["Detail"]), "好用");
    EXPECT_EQ(json::textValue(mine["Data"]["Data"][0]["TableIndex"]), "2002");
    EXPECT_EQ(json::textValue(mine["Data"]["Data"][0]["TypeValue"]), "2");
    EXPECT_EQ(countOf(b, "CommentCount"), 1);
    // A second review of the same order is refused.
    EXPECT_EQ(codeOf(review(b, paid, "2002")), 10002);
    const auto listed = sendJson("GET", "/api/Merchant/QueryComments?Id=2002&Type=2&Page=1&PageSize=20");
    // The shop-side listing for goods 2002 holds that one review too.
    EXPECT_EQ(json::member(json::member(listed, "Data"), "Data").size(), 1u) << listed.dump();

    // A voucher's code, blanks aside, names its order too.
    const std::string other = order(b, "2002", "0.00");
    std::string code = json::textValue(orderDetail(b, other)["ExtractionCode"]);
    ASSERT_EQ(code.size(), 16u) << code;
    // The code is 16 characters long; with a blank after the fourth, use still finds the order.
    EXPECT_EQ(installed.use(code.substr(0, 4) + " " + code.substr(4)).result, Result::Used);
    EXPECT_EQ(stateOf(other), 2);
}

TEST_F(SampleKeptRecordsTest, EachReaderHasAnInvitationCodeThatAnotherReaderEntersOnce)
{
    const std::string codeOfB = json::textValue(profileOf(b)["InviteCode"]);
    const std::string codeOfA = json::textValue(profileOf(a)["InviteCode"]);
    ASSERT_FALSE(codeOfB.empty());
    EXPECT_NE(codeOfB, codeOfA);
    struct Case {
        const char* who;
        std::string code;
        int expected;
    };
    // Run in order, they trace the rules: an unknown code gives 10003, one's own code 10002, an
    // empty one 10001; B entering A's code succeeds, A may still enter B's, and B's second entry
    // gives 10004.
    const Case cases[] = {
        {"B", "NOSUCH1", 10003}, {"B", codeOfB, 10002}, {"B", "", 10001},
        {"B", codeOfA, 0},       {"A", codeOfB, 0},     {"B", codeOfA, 10004},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.who) + " enters " + c.code);
        const auto reply = sendJson("GET", "/api/User/ApplyInviteCode?Token={token}&InviteCode=" + c.code, {},
                                    std::string(c.who) == "A" ? a : b);
        EXPECT_EQ(codeOf(reply), c.expected) << reply.dump();
    }
}

TEST_F(SampleKeptRecordsTest, NoListOfTheServicesTabTheWindowOrTheDirectoryOpensBlank)
{
    struct Case {
        const char* links;
        const char* typeId;
    };
    const Case cases[] = {{"/webapi/ServiceLinkApi/GetServiceLinkTypeList", "7"},
                          {"/webapi/GovWindowLinkApi/GetGovWindowTypeList", "10"}};
    int lists = 0;
    for (const auto& c : cases) {
        const auto groups = json::member(sendJson("GET", c.links), "Data");
        for (const auto& group : groups) {
            for (const auto& link : json::member(group, "ServiceLink")) {
                // A URL link opens a web page, not a list, so only the others are followed.
                if (json::boolValue(json::member(link, "IsUrl")))
                    continue;
                const std::string name = json::textValue(json::member(link, "Detail"));
                SCOPED_TRACE(name);
                ++lists;
                const auto tabs = sendJson("GET", std::string("/webapi/Article/Classify?Nid=1&TypeId=") + c.typeId
                                                      + "&Pidx=" + json::textValue(json::member(link, "Id")));
                // Each list link has a non-empty array of tabs.
                ASSERT_TRUE(tabs.is_array() && !tabs.empty()) << tabs.dump();
                for (const auto& tab : tabs) {
                    // Tabs with a URL open a page; those without one must list at least one
                    // article.
                    if (!json::textValue(json::member(tab, "Url")).empty())
                        continue;
                    const auto page = sendJson("GET", "/webapi/Article/List?NewspaperIdx=1&ClassifyIdx="
                                                          + json::textValue(json::member(tab, "Id"))
                                                          + "&PageSize=15&ClassifyType=" + c.typeId + "&PageIndex=1");
                    EXPECT_FALSE(json::member(page, "ArticleList").empty())
                        << json::textValue(json::member(tab, "Name")) << " opens blank";
                }
            }
        }
    }
    // At least five list links must have been followed, so an empty links reply cannot let the
    // test pass.
    EXPECT_GE(lists, 5) << "the link groups were not read";

    // And every category of the discover tab's local service directory.
    const auto categories = json::member(json::member(sendJson("GET", "/api/Classify/QueryClassify"), "Data"), "Data");
    ASSERT_FALSE(categories.empty());
    for (const auto& category : categories) {
        const auto entries = sendJson("GET", "/api/ClassifiedAds/QueryPage/?ClassifyId="
                                                 + json::textValue(json::member(category, "Idx")) + "&Page=1&PageSize=15");
        EXPECT_FALSE(json::member(json::member(entries, "Data"), "Data").empty())
            << json::textValue(json::member(category, "Name")) << " opens blank";
    }
}

TEST_F(SampleKeptRecordsTest, AnArticlesCountsTellWhetherItIsTheReadersFavourite)
{
    auto collected = [&](const std::string& token) {
        // IsCollected sits at the top level of the article reply, not under Data.
        return json::intValue(json::member(
            sendJson("GET", "/webapi/Article/GetArticle/1003?NewsPaperGroupIdx=1&Token={token}", {}, token), "IsCollected"));
    };
    EXPECT_EQ(collected(b), 0);
    // B's favourite turns the article's flag on for B, while A's sample favourite of 1003 keeps it
    // on for A.
    ASSERT_EQ(json::intValue(favourite("/webapi/Article/PostCollection", "4", "1003", b)["Result"]), 1);
    EXPECT_EQ(collected(b), 1);
    EXPECT_EQ(collected(a), 1) << "the sample reader keeps it from the start";
    EXPECT_EQ(collected(""), 0) << "no session";
    ASSERT_EQ(json::intValue(favourite("/webapi/Article/DeleteCollection", "4", "1003", b)["Result"]), 1);
    EXPECT_EQ(collected(b), 0);
}

TEST_F(SampleKeptRecordsTest, EachServerHearsThePaymentsItHandedOutWhateverServersCameLater)
{
    // The order is made before the second server exists.
    const std::string id = order(b, "2001", "29.90");
    ASSERT_FALSE(id.empty());
    // A second stand-in in the same process, as a test of two runs has.
    devserver::DevServer later;
    later.start();
    later.loadSampleData(keptSampleFolder());
    devserver::SampleRoutes::install(later, keptSampleFolder());
    const auto trade = sendJson("POST", "/api/Pay/PrePay?OrderID=" + id + "&PayWay=WX&Token={token}", {}, b);
    // The notice goes through the process-wide PaymentNotices and still reaches the fixture's
    // server, although another server installed its routes after it.
    platform::PaymentNotices::paid(platform::PaymentNotices::kWeChat, json::textValue(trade["Data"]["PrePayID"]));
    EXPECT_EQ(json::intValue(orderDetail(b, id)["OrderStatus"]), 1);
    later.stop();
}

TEST_F(SampleKeptRecordsTest, TwoServersInOneProcessHandOutTradesOfTheirOwnAndPayOnlyTheirOwnOrders)
{
    devserver::DevServer other;
    other.start();
    other.loadSampleData(keptSampleFolder());
    devserver::SampleRoutes::install(other, keptSampleFolder());
    // A's token for the other server comes from signing in there.
    const std::string otherToken = json::textValue(json::member(
        sendJson("POST", "/api/Auth/CheckUserPWD", {{"Uid", "13800138000"}, {"Pwd", kDigest}}, "", &other), "Token"));
    ASSERT_FALSE(otherToken.empty());
    auto orderAt = [&](const devserver::DevServer& at, const std::string& token) {
        return json::textValue(sendJson("POST", "/api/Pay/GenerateOrders?Token={token}",
                                        {{"Coupon_Idx", "2001"}, {"Count", "1"}, {"Price", "29.90"}}, token, &at)["Data"]["Order_Idx"]);
    };
    auto stateAt = [&](const devserver::DevServer& at, const std::string& token, const std::string& id) {
        return json::intValue(sendJson("GET", "/api/Pay/GetOrderPayDetail?OrderId=" + id + "&Token={token}", {}, token,
                                       &at)["Data"]["OrderStatus"]);
    };
    struct Case {
        const char* way;
        const char* provider;
        const char* trade; // where the prepayment names the payment
    };
    for (const Case& c : {Case{"WX", platform::PaymentNotices::kWeChat, "PrePayID"},
                          Case{"ZFB", platform::PaymentNotices::kAlipay, "Package"}}) {
        SCOPED_TRACE(c.way);
        // The same sample reader's order on each server, by one id alike.
        const std::string here = orderAt(server, a);
        const std::string there = orderAt(other, otherToken);
        // Both servers give the order the same id, so only the trade number can tell the two
        // payments apart.
        ASSERT_EQ(here, there);
        auto prepay = [&](const devserver::DevServer& at, const std::string& token) {
            return json::textValue(sendJson("POST", "/api/Pay/PrePay?OrderID=" + here + "&PayWay=" + c.way + "&Token={token}",
                                            {}, token, &at)["Data"][c.trade]);
        };
        const std::string tradeHere = prepay(server, a);
        const std::string tradeThere = prepay(other, otherToken);
        ASSERT_FALSE(tradeHere.empty());
        // The trade numbers differ, and a notice for one pays only the order of the server that
        // handed it out.
        EXPECT_NE(tradeHere, tradeThere);
        platform::PaymentNotices::paid(c.provider, tradeHere);
        EXPECT_EQ(stateAt(server, a, here), 1);
        EXPECT_EQ(stateAt(other, otherToken, there), 0) << "the other server's order stays unpaid";
        platform::PaymentNotices::paid(c.provider, tradeThere);
        EXPECT_EQ(stateAt(other, otherToken, there), 1);
    }
    other.stop();
}

// Lists that readers post to (an article's comments, a shop's reviews, the
// reader's own comments) read newest first, ahead of their sample records, and
// each page of any size is the part of that whole list where it lies.
TEST_F(SampleKeptRecordsTest, EveryPageOfAPostedListIsItsPartOfTheNewestFirstList)
{
    constexpr int kPosted = 20;
    std::vector<std::string> comments;
    std::vector<std::string> reviews;
    // 20 comments and 20 reviews, posted in turn by A.
    for (int i = 0; i < kPosted; ++i) {
        comments.push_back("第" + std::to_string(i) + "条评论");
        reviews.push_back("第" + std::to_string(i) + "条评价");
        send("POST", "/webapi/Article/Comment",
             {{"ArticleId", "1001"}, {"TypeValue", "4"}, {"Detail", comments.back()}, {"Token", "{token}"}}, a);
        send("POST", "/api/Merchant/Comment/create?Id=301&Type=1&Token={token}",
             {{"Token", "{token}"}, {"Detail", reviews.back()}, {"Value", "4"}}, a);
    }
    auto details = [&](const std::string& path) {
        const auto reply = sendJson("GET", path, {}, a);
        const nlohmann::json& data = json::member(reply, "Data");
        std::vector<std::string> texts;
        // Takes each item's Detail, from Data when it is an array, otherwise from Data.Data.
        for (const auto& item : data.is_array() ? data : json::member(data, "Data"))
            texts.push_back(json::textValue(json::member(item, "Detail")));
        return texts;
    };
    struct Case {
        const char* list;
        std::string path; // without its page
        std::vector<std::string> newest; // what was posted to it, newest first
    };
    std::vector<std::string> own;
    // At each step A's review was posted right after the comment, so newest first A's own list
    // runs review 19, comment 19, review 18, comment 18, and so on.
    for (int i = kPosted - 1; i >= 0; --i) {
        own.push_back(reviews[i]);
        own.push_back(comments[i]);
    }
    const Case cases[] = {
        {"an article's comments", "/webapi/CommentApi/GetComments/1001?TypeValue=4", {comments.rbegin(), comments.rend()}},
        {"a shop's reviews", "/api/Merchant/QueryComments?Type=1&Id=301", {reviews.rbegin(), reviews.rend()}},
        {"the reader's own comments", "/api/User/QueryCommentWithMe/me?Token={token}", own},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list);
        const auto whole = details(c.path + "&Page=1&PageSize=100");
        // The whole list must be longer than what was posted, since the sample records follow the
        // new ones.
        ASSERT_GT(whole.size(), c.newest.size()) << "sample records follow";
        EXPECT_EQ(std::vector<std::string>(whole.begin(), whole.begin() + c.newest.size()), c.newest);
        for (std::size_t size : {1, 7, 15}) {
            // Pages run to whole / size + 2, past the end, so empty pages are checked too; with 50
            // items and size 7, pages 1 to 9 are read, page 8 holds the 50th item alone and page 9
            // is empty.
            for (std::size_t page = 1; page <= whole.size() / size + 2; ++page) {
                SCOPED_TRACE("page " + std::to_string(page) + " of " + std::to_string(size));
                // first is clamped to the list's end, so a page beyond it expects an empty list.
                const std::size_t first = std::min((page - 1) * size, whole.size());
                const std::vector<std::string> expected(whole.begin() + first,
                                                        whole.begin() + std::min(first + size, whole.size()));
                EXPECT_EQ(details(c.path + "&Page=" + std::to_string(page) + "&PageSize=" + std::to_string(size)),
                          expected);
            }
        }
    }
}

} // namespace sample_kept_records_test
