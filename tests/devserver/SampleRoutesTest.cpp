/*
 * Runs the development server's sample routes over real HTTP and checks their JSON and HTML
 * replies: article lists and pages, launch data, sign-in, registration and password recovery by
 * SMS code, orders and prepayment, geocoding, the mall, and favourites. SampleRoutesTest gets a
 * server from ServerTest, loads the sample data folder into it and installs the routes, then
 * drives it through the get, getJson, post and login helpers. Routes that need a session take the
 * Token from an earlier login, so each test signs in before calling them. SampleArticleTextTest
 * builds its own data folder in a temporary home, with markup and placeholders in its records, to
 * check escaping. Two of its tests start a DevServer of their own, so that they can watch how the
 * shelf of articles is first read.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "devserver/SampleArticles.h"
#include "devserver/SampleRoutes.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/PaymentNotices.h"
#include "platform/net/FormRequest.h"
#include "tests/server/RawClient.h"
#include "tests/server/ServerTest.h"
#include "platform/testing/OutOfDescriptors.h"
#include "platform/testing/TempHome.h"
#include "platform/ui/HtmlDigest.h"

using platform::FormRequest;

namespace {

// Uses QUELMORA_SOURCE_DIR when it is set and the current directory otherwise, and reads the
// variable again at each call.
std::string sampleFolder()
{
    const char* source = std::getenv("QUELMORA_SOURCE_DIR");
    return std::string(source ? source : ".") + "/devserver/data";
}

class SampleRoutesTest : public platform::testing::ServerTest {
protected:
    // The base SetUp runs first because both later steps use its server; the routes are installed
    // on a server that already holds the sample data.
    void SetUp() override
    {
        ServerTest::SetUp();
        server.loadSampleData(sampleFolder());
        devserver::SampleRoutes::install(server, sampleFolder());
    }

    // Makes a synchronous GET against the fixture's url() and returns the finished request, so
    // that callers can read the status as well as the body; unlike getJson it checks nothing.
    std::shared_ptr<FormRequest> get(const std::string& pathAndQuery)
    {
        auto request = FormRequest::create(url(pathAndQuery));
        request->setRequestMethod("GET");
        request->startSynchronous();
        return request;
    }

    // A status other than 200 is a non-fatal failure tagged with the path, so the test goes on; a
    // body that does not parse becomes JSON null.
    nlohmann::json getJson(const std::string& pathAndQuery)
    {
        auto request = get(pathAndQuery);
        EXPECT_EQ(request->responseStatusCode(), 200) << pathAndQuery;
        return platform::json::parse(request->responseString()).value_or(nullptr);
    }

    // Adds the fields as form values in the order given and never checks the status, since callers
    // judge the reply by its Code or Result member.
    nlohmann::json post(const std::string& pathAndQuery, const std::vector<std::pair<std::string, std::string>>& fields)
    {
        auto request = FormRequest::create(url(pathAndQuery));
        request->setRequestMethod("POST");
        for (const auto& [key, value] : fields)
            request->addPostValue(key, value);
        request->startSynchronous();
        return platform::json::parse(request->responseString()).value_or(nullptr);
    }

    nlohmann::json login(const std::vector<std::pair<std::string, std::string>>& fields)
    {
        return post("/api/Auth/CheckUserPWD", fields);
    }
};

// Keeps the order of the list, so the tests can compare ids position by position.
std::vector<int> ids(const nlohmann::json& articles)
{
    std::vector<int> result;
    for (const auto& article : articles)
        result.push_back(platform::json::intValue(platform::json::member(article, "Id")));
    return result;
}

TEST_F(SampleRoutesTest, ArticleListsArePagedByChannelAndIgnoreIdsThatAreNotNumbers)
{
    struct Case {
        std::string query;
        std::size_t topCount;
        std::vector<int> first;  // first ids of the page
        std::size_t count;
    };
    // Channel 1 holds 18 listed articles besides its 3 top ones: pages of 15 give 15 (from 1001),
    // then 3 (from 1016), then none; pages of 5 put 1006 first on page 2. Page 0, channel 99, a
    // channel that decodes to a path ("../users") and a query without a channel all give neither
    // top articles nor a list.
    const Case cases[] = {
        {"NewspaperIdx=1&ClassifyIdx=1&PageSize=15&ClassifyType=4&PageIndex=1", 3, {1001, 1002}, 15},
        {"NewspaperIdx=1&ClassifyIdx=1&PageSize=15&ClassifyType=4&PageIndex=2", 3, {1016, 1017}, 3},
        {"NewspaperIdx=1&ClassifyIdx=1&PageSize=15&ClassifyType=4&PageIndex=3", 3, {}, 0},
        {"NewspaperIdx=1&ClassifyIdx=1&PageSize=5&ClassifyType=4&PageIndex=2", 3, {1006}, 5},
        {"NewspaperIdx=1&ClassifyIdx=1&PageSize=15&ClassifyType=4&PageIndex=0", 3, {}, 0},
        {"NewspaperIdx=1&ClassifyIdx=99&PageSize=15&ClassifyType=4&PageIndex=1", 0, {}, 0},
        {"NewspaperIdx=1&ClassifyIdx=..%2Fusers&PageSize=15&ClassifyType=4&PageIndex=1", 0, {}, 0},
        {"PageIndex=1", 0, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        auto reply = getJson("/webapi/Article/List?" + c.query);
        EXPECT_EQ(reply["TopArticle"].size(), c.topCount);
        auto page = ids(reply["ArticleList"]);
        EXPECT_EQ(page.size(), c.count);
        // Only compares up to the shorter of the two lists, so a case with no expected ids checks
        // the count alone.
        for (std::size_t i = 0; i < c.first.size() && i < page.size(); ++i)
            EXPECT_EQ(page[i], c.first[i]);
    }

    auto topic = getJson("/webapi/Article/SubjectList?NewspaperIdx=1&SubjectId=1014&PageSize=15&PageIndex=1");
    EXPECT_EQ(platform::json::intValue(topic["SubjectArticle"]["Id"]), 1014);
    EXPECT_EQ(topic["ArticleList"].size(), 3u);
    // An unknown subject leaves out the SubjectArticle member altogether and answers an empty
    // list.
    auto noTopic = getJson("/webapi/Article/SubjectList?NewspaperIdx=1&SubjectId=7&PageSize=15&PageIndex=1");
    EXPECT_FALSE(platform::json::hasMember(noTopic, "SubjectArticle"));
    EXPECT_TRUE(noTopic["ArticleList"].empty());
}

TEST_F(SampleRoutesTest, TheFirstNewsPageShowsEveryKindOfRowAndEveryPictureIsServed)
{
    // Exactly one column of type 4 carries a web Url; it must be absolute on this server's base
    // URL, and the test strips that base to fetch it as a path.
    auto columns = getJson("/webapi/Article/Classify?Nid=1&TypeId=4&pidx=-1");
    ASSERT_TRUE(columns.is_array());
    EXPECT_GE(columns.size(), 5u);
    std::vector<std::string> webChannels;
    for (const auto& column : columns)
        if (!platform::json::textValue(column["Url"]).empty())
            webChannels.push_back(platform::json::textValue(column["Url"]));
    ASSERT_EQ(webChannels.size(), 1u);
    ASSERT_TRUE(webChannels[0].starts_with(server.baseUrl() + "/"));
    EXPECT_EQ(get(webChannels[0].substr(server.baseUrl().size()))->responseStatusCode(), 200);
    // An unknown type answers an empty array, not null.
    EXPECT_EQ(getJson("/webapi/Article/Classify?Nid=1&TypeId=9&pidx=-1"), nlohmann::json::array());

    // The first page must mix media types 1 to 6 and 8, with 7 absent, and include each listed
    // Type and the TypeValue 15.
    auto first = getJson("/webapi/Article/List?NewspaperIdx=1&ClassifyIdx=1&PageSize=15&ClassifyType=4&PageIndex=1");
    std::set<int> mediaTypes;
    std::set<int> types;
    std::set<int> typeValues;
    for (const auto& article : first["ArticleList"]) {
        mediaTypes.insert(platform::json::intValue(article["MediaType"]));
        types.insert(platform::json::intValue(article["Type"]));
        typeValues.insert(platform::json::intValue(article["TypeValue"]));
    }
    EXPECT_EQ(mediaTypes, (std::set<int>{1, 2, 3, 4, 5, 6, 8}));
    for (int type : {2, 7, 8, -8})
        EXPECT_TRUE(types.count(type)) << "Type " << type;
    EXPECT_TRUE(typeValues.count(15));

    // Every picture path of every list, the topic and the advert is a file of the image site.
    std::vector<nlohmann::json> replies;
    // A page size of 100 takes each channel's list in a single page.
    for (int channel : {0, 1, 2, 3, 4, 6})
        replies.push_back(getJson("/webapi/Article/List?ClassifyIdx=" + std::to_string(channel)
                                  + "&PageSize=100&PageIndex=1"));
    replies.push_back(getJson("/webapi/Article/SubjectList?SubjectId=1014&PageSize=100&PageIndex=1"));
    // replies.back() is the subject reply pushed just above, so the topic's big picture is checked
    // along with the advert's.
    std::vector<std::string> pictures = {
        platform::json::textValue(replies.back()["SubjectArticle"]["BigImg"]),
        platform::json::textValue(getJson("/webapi/Article/TouchNews?Nid=1")["ImgSrc"]),
    };
    for (const auto& reply : replies) {
        for (const auto* key : {"TopArticle", "ArticleList"}) {
            for (const auto& article : reply[key]) {
                for (const auto* field : {"ImgSrc", "Tag"})
                    pictures.push_back(platform::json::textValue(article[field]));
                std::string list = platform::json::textValue(article["ImgSrcs"]);
                // Splits ImgSrcs on commas, and the loop runs while start <= size so that the last
                // piece is kept: "a,b" gives "a" (comma at 1), then start 2, find misses, min
                // gives 3 and "b" is taken, and start 4 ends it. An empty list gives one empty
                // piece, which the check below skips.
                for (std::size_t start = 0; start <= list.size();) {
                    auto comma = std::min(list.find(',', start), list.size());
                    pictures.push_back(list.substr(start, comma - start));
                    start = comma + 1;
                }
            }
        }
    }
    for (const auto& picture : pictures) {
        if (picture.empty())
            continue;
        // A path that does not start with "/" ends the test here, as "/site" + picture would name
        // no file of the image site.
        ASSERT_TRUE(picture.starts_with("/")) << picture;
        EXPECT_EQ(get("/site" + picture)->responseStatusCode(), 200) << picture;
    }
}

TEST_F(SampleRoutesTest, TheLaunchRepliesNameTheServerTheyComeFrom)
{
    auto group = getJson("/api/Newspaper/GetNewspaperGroup?Id=1");
    EXPECT_EQ(platform::json::intValue(group["Code"]), 0);
    EXPECT_EQ(platform::json::textValue(group["Data"]["ThemeColor"]), "#1a7fd4");
    EXPECT_TRUE(getJson("/webapi/Article/GetClassifyLastUpdateDate?NewspaperIdx=1&Type=4").contains("TimeStamp"));
    auto advert = getJson("/webapi/Article/TouchNews?Nid=1");
    // The ${BaseUrl} placeholder of the stored advert must be replaced with this server's base
    // URL.
    EXPECT_EQ(platform::json::textValue(advert["Url"]).find("${BaseUrl}"), std::string::npos);
    EXPECT_TRUE(platform::json::textValue(advert["Url"]).starts_with(server.baseUrl() + "/"));
    auto info = getJson("/api/NewsPaper/GetNewsPaperInfo/1?json=true");
    EXPECT_FALSE(info["VerList"].empty());
}

TEST_F(SampleRoutesTest, OnlyTheSampleUserWithTheRightPasswordDigestLogsIn)
{
    // The digest of "quelmora1", as the app sends it: 32 upper-case hex digits.
    const std::string digest = "183970DD1CEFA6CE2FBC4DDF3235B4E6";
    // The extra fields, an empty DeviceKey and the group id, do not stop the sample reader from
    // signing in.
    auto good = login({{"Uid", "13800138000"}, {"Pwd", digest}, {"DeviceKey", ""}, {"NewsPaperGroupId", "1"}});
    EXPECT_EQ(platform::json::intValue(good["Code"]), 0);
    EXPECT_FALSE(platform::json::textValue(good["Token"]).empty());
    EXPECT_EQ(platform::json::intValue(good["Data"]["ID"]), 10086);
    EXPECT_TRUE(platform::json::textValue(good["Data"]["ImageUrl"]).starts_with(server.baseUrl()));

    // A wrong digest, an unknown number, a missing password and an empty form are all refused the
    // same way: Code 10001, a message, and no Token member at all.
    const std::vector<std::vector<std::pair<std::string, std::string>>> refused = {
        {{"Uid", "13800138000"}, {"Pwd", "D41D8CD98F00B204E9800998ECF8427E"}},
        {{"Uid", "13800138001"}, {"Pwd", digest}},
        {{"Uid", "13800138000"}},
        {},
    };
    for (const auto& fields : refused) {
        auto reply = login(fields);
        EXPECT_EQ(platform::json::intValue(reply["Code"]), 10001);
        EXPECT_FALSE(platform::json::textValue(reply["Message"]).empty());
        EXPECT_FALSE(platform::json::hasMember(reply, "Token"));
    }
}

// Answers -1 when a reply has no Code, such as a body that did not parse, so a missing code is
// never taken for success (0).
int codeOf(const nlohmann::json& reply)
{
    return platform::json::hasMember(reply, "Code") ? platform::json::intValue(reply["Code"]) : -1;
}

TEST_F(SampleRoutesTest, ARegisteredNumberLogsInAndItsPasswordCanBeChanged)
{
    const std::string phone = "13912345678";
    const std::string first = "11111111111111111111111111111111";
    const std::string second = "22222222222222222222222222222222";
    auto signIn = [&](const std::string& pwd) { return codeOf(login({{"Uid", phone}, {"Pwd", pwd}})); };
    auto registration = [&](const std::string& number, const std::string& code) {
        return codeOf(post("/api/User/Register", {{"Phone", number}, {"Code", code}, {"Password", first},
                                                  {"NewsPaperGroupIdx", "1"}, {"DeviceKey", "D"}}));
    };

    // The codes below follow the server's answers: 10004 for a code that was never sent or does
    // not match, 10002 for a number too short, 10003 for a number already registered, 0 when a
    // code is sent.
    EXPECT_EQ(registration(phone, "123456"), 10004) << "no code was sent yet";
    EXPECT_EQ(codeOf(getJson("/api/User/GetRegisterPhoneCode?Phone=1391234&NewspaperGroupIdx=1")), 10002);
    EXPECT_EQ(codeOf(getJson("/api/User/GetRegisterPhoneCode?Phone=13800138000&NewspaperGroupIdx=1")), 10003);
    EXPECT_EQ(codeOf(getJson("/api/User/GetRegisterPhoneCode?Phone=" + phone + "&NewspaperGroupIdx=1")), 0);
    // Wrong and empty codes do not use up the code sent: the registration with 123456 further down
    // still succeeds.
    EXPECT_EQ(registration(phone, "654321"), 10004);
    EXPECT_EQ(registration(phone, ""), 10004);
    EXPECT_EQ(signIn(first), 10001);
    EXPECT_EQ(registration(phone, "123456"), 0);
    // Registering again gives 10003, the same code a request for a registered number's SMS code
    // gets.
    EXPECT_EQ(registration(phone, "123456"), 10003);
    auto good = login({{"Uid", phone}, {"Pwd", first}});
    EXPECT_EQ(codeOf(good), 0);
    EXPECT_EQ(platform::json::textValue(good["Data"]["User_Name"]), phone);
    EXPECT_FALSE(platform::json::textValue(good["Token"]).empty());

    auto change = [&](const std::string& number, const std::string& code) {
        return codeOf(post("/api/User/ChangePassword?Phone=" + number, {{"CheckCode", code}, {"NewPwd", second}}));
    };
    // Recovery for a number nobody registered gives 10005 and sends no code.
    EXPECT_EQ(codeOf(getJson("/api/User/ForgetPassword?Phone=13700000000&Token=")), 10005);
    EXPECT_EQ(change(phone, "123456"), 10004) << "the registration used its code up";
    EXPECT_EQ(codeOf(getJson("/api/User/ForgetPassword?Phone=" + phone + "&Token=")), 0);
    EXPECT_EQ(change(phone, "123456"), 0);
    EXPECT_EQ(change(phone, "123456"), 10004) << "the recovery used its code up";
    EXPECT_EQ(signIn(first), 10001);
    EXPECT_EQ(signIn(second), 0);

    // The sample reader recovers a password only with a code sent to him.
    EXPECT_EQ(change("13800138000", "123456"), 10004);
    // The sample reader (13800138000) is sent a code like any other reader, after which the change
    // succeeds and the new digest signs in.
    EXPECT_EQ(codeOf(getJson("/api/User/ForgetPassword?Phone=13800138000&Token=")), 0);
    EXPECT_EQ(change("13800138000", "123456"), 0);
    EXPECT_EQ(codeOf(login({{"Uid", "13800138000"}, {"Pwd", second}})), 0);
}

TEST_F(SampleRoutesTest, AnOrderIsPrepaidAndConfirmedOnlyForTheReaderWhoseItIs)
{
    const std::string digest = "183970DD1CEFA6CE2FBC4DDF3235B4E6";
    // The sample reader's session token; an empty one fails the ASSERT below.
    const std::string reader = platform::json::textValue(login({{"Uid", "13800138000"}, {"Pwd", digest}})["Token"]);
    // A second reader, registered with the code every SMS of the stand-in carries.
    const std::string phone = "13912340000";
    getJson("/api/User/GetRegisterPhoneCode?Phone=" + phone + "&NewspaperGroupIdx=1");
    post("/api/User/Register", {{"Phone", phone}, {"Code", "123456"}, {"Password", digest}, {"NewsPaperGroupIdx", "1"}});
    const std::string other = platform::json::textValue(login({{"Uid", phone}, {"Pwd", digest}})["Token"]);
    ASSERT_FALSE(reader.empty());
    ASSERT_FALSE(other.empty());
    // An order each reader makes while the server runs: the other reader has
    // orders of his own, so only a check of this very order refuses him.
    auto makeOrder = [&](const std::string& token) {
        // Orders coupon 2001 once at 29.90 and takes the id the server gives back; an empty id
        // fails the test with the whole reply in the message.
        auto made = post("/api/Pay/GenerateOrders?Token=" + token, {{"Coupon_Idx", "2001"}, {"Count", "1"}, {"Price", "29.90"}});
        const std::string id = platform::json::textValue(made["Data"]["Order_Idx"]);
        EXPECT_FALSE(id.empty()) << made.dump();
        return id;
    };
    const std::string madeId = makeOrder(reader);
    const std::string othersId = makeOrder(other);
    ASSERT_FALSE(madeId.empty() || othersId.empty());

    struct Case {
        std::string orderId;
        std::string token;
        int code;
    };
    // 31001 and 31002 are orders of the sample reader in the sample data, the first unpaid and the
    // second paid. Without a valid session the answer is 40001; any order that is not the caller's
    // own, whether preset, newly made or unknown, is 10001; the caller's own unpaid order is
    // 10004; only the paid one is 0.
    const Case cases[] = {
        {"31001", "", 40001},                 // no session
        {"31001", "not-a-token", 40001},      // no valid session
        {"", reader, 10001},                  // no order stored
        {"99999999", reader, 10001},          // an order nobody made
        {"31001", other, 10001},              // another reader's order
        {madeId, other, 10001},
        {othersId, reader, 10001},
        {"31001", reader, 10004},             // the reader's own orders, not paid
        {madeId, reader, 10004},
        {othersId, other, 10004},
        {"31002", reader, 0},                 // and paid
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.orderId + " with " + (c.token.empty() ? "no token" : c.token));
        auto reply = getJson("/api/Pay/GetOrderPayResult?OrderId=" + c.orderId + "&IsPayYet=1&Token=" + c.token);
        EXPECT_EQ(codeOf(reply), c.code);
        // Success echoes the order id and OrderStatus 1; each refusal answers null Data and a
        // message.
        if (c.code == 0) {
            EXPECT_EQ(platform::json::textValue(reply["Data"]["OrderID"]), c.orderId);
            EXPECT_EQ(platform::json::intValue(reply["Data"]["OrderStatus"]), 1) << "paid";
        } else {
            EXPECT_TRUE(reply["Data"].is_null());
            EXPECT_FALSE(platform::json::textValue(reply["Message"]).empty());
        }
    }
    // A refused confirmation marks nothing paid.
    EXPECT_EQ(codeOf(getJson("/api/Pay/GetOrderPayResult?OrderId=31004&IsPayYet=1&Token=" + other)), 10001);
    auto detail = getJson("/api/Pay/GetOrderPayDetail?OrderId=31004&Token=" + reader);
    EXPECT_EQ(platform::json::intValue(detail["Data"]["OrderStatus"]), 0);

    // Nor is another reader's order prepaid: the way its reader pays it stays his.
    auto prepay = [&](const std::string& orderId, const std::string& way, const std::string& token) {
        return post("/api/Pay/PrePay?OrderID=" + orderId + "&PayWay=" + way + "&Token=" + token, {});
    };
    // The other reader is refused both before and after the owner's WeChat prepayment, so his ZFB
    // attempt never replaces the owner's way.
    EXPECT_EQ(codeOf(prepay("31004", "ZFB", other)), 10001);
    const auto wx = prepay("31004", "WX", reader);
    EXPECT_EQ(codeOf(wx), 0);
    EXPECT_EQ(codeOf(prepay("31004", "ZFB", other)), 10001);
    // Reports the owner's PrePayID as paid through PaymentNotices; the result must then name WX as
    // the way paid.
    platform::PaymentNotices::paid(platform::PaymentNotices::kWeChat, platform::json::textValue(wx["Data"]["PrePayID"]));
    auto paid = getJson("/api/Pay/GetOrderPayResult?OrderId=31004&IsPayYet=1&Token=" + reader);
    EXPECT_EQ(platform::json::textValue(paid["Data"]["PayWay"]), "WX");
}

} // namespace

TEST_F(SampleRoutesTest, TheGeocodingServiceAnswersTheNearestSamplePlace)
{
    struct Case {
        const char* q;
        const char* province; // empty: no placemark
        const char* city;
    };
    // Each readable pair of coordinates is answered with its nearest sample place. 0,0 has no
    // place near enough, and text, a single number and an empty query are not pairs, so all four
    // answer without a Placemark member.
    const Case cases[] = {
        {"29.874556,121.550357", "浙江省", "宁波市"},
        {"30.3,120.2", "浙江省", "杭州市"},
        {"39.9,116.4", "北京市", "北京市"},
        {"0,0", "", ""},
        {"abc", "", ""},
        {"30.3", "", ""},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.q);
        nlohmann::json reply = getJson("/geocode/maps/geo?hl=zh-CN&output=json&q=" + std::string(c.q));
        const auto& places = platform::json::member(reply, "Placemark");
        if (std::string(c.province).empty()) {
            EXPECT_TRUE(places.is_null());
            continue;
        }
        // A match is exactly one placemark, with the province under AdministrativeArea and the
        // city under its Locality.
        ASSERT_TRUE(places.is_array() && places.size() == 1);
        const auto& area = places[0]["AddressDetails"]["Country"]["AdministrativeArea"];
        EXPECT_EQ(area["AdministrativeAreaName"], c.province);
        EXPECT_EQ(area["Locality"]["LocalityName"], c.city);
    }
}

TEST_F(SampleRoutesTest, TheMallHomeCarriesTheFirstGoodsAndLaterPagesTheRest)
{
    // The home reply carries 10 categories, a slider, subjects and the first 20 hot goods,
    // starting at product 1001.
    auto index = getJson("/api/Merchant/Index?MenuTypeInClassify=1&NewsPaperCodeIdx=1&cityID=0");
    EXPECT_EQ(platform::json::member(index, "Classifys").size(), 10u);
    EXPECT_FALSE(platform::json::member(index, "MerchantSlider").empty());
    EXPECT_FALSE(platform::json::member(index, "Subjects").empty());
    const auto& first = platform::json::member(index, "HotRecommends");
    ASSERT_EQ(first.size(), 20u);
    EXPECT_EQ(platform::json::intValue(platform::json::member(first[0], "ProductId")), 1001);

    struct Case {
        const char* query;
        std::size_t count;
        int firstId; // 0: no goods
    };
    // The 26 goods page by 20: page 2 holds the last 6 from 1021 and page 3 none. PageSize 500
    // still gives those 6 from 1021 on page 2, which a page of 500 would not, so sizes above 20
    // are held to 20; page 0 gives none. The goods sit under Data.Data.
    for (const Case& c : {Case{"Page=2&PageSize=20", 6, 1021}, Case{"Page=3&PageSize=20", 0, 0},
                          Case{"Page=2&PageSize=500", 6, 1021}, Case{"Page=0", 0, 0}}) {
        SCOPED_TRACE(c.query);
        auto page = getJson(std::string("/api/Merchant/GetHotRecommend?NewsPaperCodeIdx=1&") + c.query);
        EXPECT_EQ(platform::json::intValue(platform::json::member(page, "Code")), 0);
        const auto& goods = platform::json::member(platform::json::member(page, "Data"), "Data");
        ASSERT_TRUE(goods.is_array());
        EXPECT_EQ(goods.size(), c.count);
        if (c.firstId) {
            EXPECT_EQ(platform::json::intValue(platform::json::member(goods[0], "ProductId")), c.firstId);
        }
    }
}

TEST_F(SampleRoutesTest, TheReadersActivitiesNeedTheSessionAndARemovedFavouriteStaysRemoved)
{
    const std::string digest = "183970DD1CEFA6CE2FBC4DDF3235B4E6";
    const std::string token = platform::json::textValue(login({{"Uid", "13800138000"}, {"Pwd", digest}})["Token"]);
    ASSERT_FALSE(token.empty());
    // The page index is appended last, so each call only adds its number.
    const std::string favourites = "/vote/api/MyColleActivity?NewsPaperGroupId=1&PageSize=15&Token=" + token + "&PageIndex=";
    // A bad token and a missing token both give Code 40001.
    EXPECT_EQ(platform::json::intValue(getJson("/vote/api/MyColleActivity?PageIndex=1&Token=x")["Code"]), 40001);
    EXPECT_EQ(platform::json::intValue(getJson("/vote/api/MyParActivity?PageIndex=1")["Code"]), 40001);

    // The reader has 16 favourite activities: 15 on page 1 and 1 on page 2, each with an absolute
    // Url on this server.
    auto first = getJson(favourites + "1")["Data"];
    ASSERT_EQ(first.size(), 15u);
    EXPECT_EQ(getJson(favourites + "2")["Data"].size(), 1u);
    EXPECT_TRUE(platform::json::textValue(first[0]["Url"]).starts_with(server.baseUrl()));
    EXPECT_FALSE(getJson("/vote/api/MyParActivity?PageIndex=1&PageSize=15&Token=" + token)["Data"].empty());

    const std::string removed = platform::json::textValue(first[0]["ActivityID"]);
    // TypeValue 12 marks an activity; the removed one's place is taken by the former second, and
    // page 2 empties, so 15 remain.
    auto reply = post("/webapi/Article/DeleteCollection",
                      {{"TypeIndex", removed}, {"Token", token}, {"UserIdx", "10086"}, {"TypeValue", "12"}, {"DeviceKey", ""}});
    EXPECT_EQ(platform::json::intValue(reply["Result"]), 1);
    auto after = getJson(favourites + "1")["Data"];
    EXPECT_EQ(platform::json::textValue(after[0]["ActivityID"]), platform::json::textValue(first[1]["ActivityID"]));
    EXPECT_TRUE(getJson(favourites + "2")["Data"].empty());
}

TEST_F(SampleRoutesTest, OneRemovalRouteTakesOutActivitiesAndEveryOtherKindOfFavourite)
{
    const std::string digest = "183970DD1CEFA6CE2FBC4DDF3235B4E6";
    const std::string token = platform::json::textValue(login({{"Uid", "13800138000"}, {"Pwd", digest}})["Token"]);
    ASSERT_FALSE(token.empty());
    const std::string shops = "/api/Merchant/QueryFavoriteMerchants?Page=1&PageSize=15&Token=" + token;
    const auto shopIds = [&] {
        std::vector<std::string> ids;
        const auto reply = getJson(shops);
        for (const auto& shop : platform::json::member(platform::json::member(reply, "Data"), "Data"))
            ids.push_back(platform::json::textValue(shop["Idx"]));
        return ids;
    };
    // The shop list is fetched afresh at each call of shopIds, so every check below sees the
    // server's current favourites.
    ASSERT_FALSE(shopIds().empty());
    ASSERT_EQ(shopIds().front(), "301");

    // An activity removal leaves the shops alone, however its id reads.
    auto reply = post("/webapi/Article/DeleteCollection",
                      {{"TypeIndex", "301"}, {"Token", token}, {"UserIdx", "10086"}, {"TypeValue", "12"}});
    // Removing activity "301" leaves shop 301 in place, as the TypeValue, not the id, chooses the
    // kind of favourite.
    EXPECT_EQ(platform::json::intValue(reply["Result"]), 1);
    EXPECT_EQ(shopIds().front(), "301");

    reply = post("/webapi/Article/DeleteCollection",
                 {{"TypeIndex", "301"}, {"Token", token}, {"UserIdx", "10086"}, {"TypeValue", "1"}});
    // With TypeValue 1 the same id removes the shop, and 302 moves to the front.
    EXPECT_EQ(platform::json::intValue(reply["Result"]), 1);
    const auto left = shopIds();
    EXPECT_EQ(std::find(left.begin(), left.end(), "301"), left.end());
    EXPECT_EQ(left.front(), "302");

    // Without a session the favourites' own refusal answers.
    reply = post("/webapi/Article/DeleteCollection", {{"TypeIndex", "302"}, {"Token", "x"}, {"TypeValue", "1"}});
    // A bad token gives Result 0, with no removal.
    EXPECT_EQ(platform::json::intValue(reply["Result"]), 0);
}

TEST_F(SampleRoutesTest, EachArticlePageIsMadeFromItsOwnRecord)
{
    struct Case {
        std::string path;
        int status;
        std::vector<std::string> shows;
        std::vector<std::string> lacks = {};
    };
    const std::string firstBody = "全长二十四公里，设站十八座";
    // Each case lists text the page must show and text it must not, such as another article's
    // body. Live.html of an article that is not live, unknown ids, an id holding a path and a page
    // without an id are all 404.
    const std::vector<Case> cases = {
        {"/ui/Article/Detail.html?Id=1003", 200,
         {"<title>老城区改造：百年骑楼换新颜</title>", "<h1>老城区改造：百年骑楼换新颜</h1>", "霁川融媒 2026-02-27 09:30",
          "中山路骑楼街区始建于上世纪二十年代", "<img src=\"/site/upload/news/thumb02.jpg\"",
          "<a href=\"/ui/Article/Detail.html?Id=1014\">相关阅读：专题｜聚焦城市更新</a>"},
         {firstBody}},
        {"/ui/Article/Detail.html?Id=1001", 200,
         {"<h1>霁川地铁三号线今日开通试运营</h1>", firstBody, "相关阅读：老城区改造：百年骑楼换新颜",
          "function fontZoom(factor)"},
         {"中山路骑楼"}},
        // Without a body of its own an article shows its summary.
        {"/ui/Article/Detail.html?Id=1006", 200, {"<h1>图集｜春日花海</h1>", "<p>东山公园樱花进入盛花期。</p>"}, {firstBody}},
        // A page link names the article in its path.
        {"/ui//Article/ArticleRead/1003?TypeValue=4&Title=x", 200, {"<h1>老城区改造：百年骑楼换新颜</h1>"}},
        // A live item's page and its full-screen page say its state.
        {"/ui/Article/Detail.html?Id=1012", 200, {"<h1>直播中｜马拉松赛事实况</h1>", "直播中 · 12873人参与"}},
        {"/ui/Article/Detail.html?Id=1011", 200, {"直播预告 · 2026-03-20 09:00 开始"}},
        {"/ui/Page/Live.html?Id=1013&isfullscreen=true", 200,
         {"<h1>直播回看｜元宵灯会 · 全屏直播</h1>", "直播回看 · 45678人参与", "元宵灯会在月湖开幕",
          "<a href=\"/ui/Page/Live.html?Id=1013#/allReply\">"}},
        {"/ui/Page/Live.html?Id=1001", 404, {}},
        {"/ui/Article/Detail.html?Id=9", 404, {}},
        {"/ui/Article/Detail.html?Id=10%2F..", 404, {}},
        {"/ui/Article/Detail.html", 404, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        auto request = get(c.path);
        EXPECT_EQ(request->responseStatusCode(), c.status);
        const std::string page = request->responseString();
        for (const auto& text : c.shows)
            EXPECT_NE(page.find(text), std::string::npos) << text << "\n" << page;
        for (const auto& text : c.lacks)
            EXPECT_EQ(page.find(text), std::string::npos) << text << "\n" << page;
    }
}

// The article pages of a data folder whose records hold markup and places.
class SampleArticleTextTest : public platform::testing::ServerTest {
protected:
    // Builds a data folder of its own: the two page templates copied from the sample data, one
    // channel list holding articles 7 and 8 with markup, an attribute-breaking ImgSrc and
    // placeholders, and a bodies file giving article 8 paragraphs. Then the articles alone are
    // installed on the fixture's server, with no sample data loaded.
    void SetUp() override
    {
        ServerTest::SetUp();
        const auto folder = home.path() / "data";
        std::filesystem::create_directories(folder / "lists");
        std::filesystem::create_directories(folder / "articles");
        std::filesystem::copy_file(std::filesystem::path(sampleFolder()) / "articles" / "article.html",
                                   folder / "articles" / "article.html");
        std::filesystem::copy_file(std::filesystem::path(sampleFolder()) / "articles" / "live.html",
                                   folder / "articles" / "live.html");
        const nlohmann::json list = {
            {"ArticleList",
             {{{"Id", 7}, {"Title", kTitle}, {"Description", kSummary}, {"ImgSrc", "/a.jpg\" onerror=\"x"},
               {"PostDateTime", "<i>2026"}, {"MediaType", 1}, {"Url", "${BaseUrl}/ui/Article/Detail.html?Id=7"}},
              {{"Id", 8}, {"Title", kTitle}, {"MediaType", 8}, {"LiveStatus", 2}, {"ParNum", "<b>9</b>"},
               {"Url", "${BaseUrl}/ui/Article/Detail.html?Id=8"}}}}};
        // Each temporary ofstream is closed at the end of its statement, so both files are
        // complete before install reads the folder.
        std::ofstream(folder / "lists" / "channel-1.json") << list.dump();
        std::ofstream(folder / "articles" / "bodies.json")
            << nlohmann::json{{"8", {{"Paragraphs", {kSummary, "${Title}</p><p>"}}}}}.dump();
        devserver::SampleArticles::install(server, folder);
    }

    // Holds tags, both quote kinds, an ampersand and a ${Body} placeholder, none of which may
    // reach the page as markup or be replaced.
    static constexpr const char* kTitle = "<b>A&B</b> \"q\" 'x' ${Body}";
    static constexpr const char* kSummary = "<script>alert(1)</script>";
    // The temporary home that holds the data folder.
    platform::testing::TempHome home;
};

// The shelf of articles is read whole at the first page asked for, and kept.
// One whose read failed for a moment (the server out of descriptors, as with
// many connections open) is read again at the next request, rather than every
// page of the run going without its records.
TEST_F(SampleArticleTextTest, AShelfReadThatFailedForAMomentIsReadAgainAtTheNextRequest)
{
    namespace fs = std::filesystem;
    // The title's markup escaped, as the page must carry it.
    const std::string title = "&lt;b&gt;A&amp;B&lt;/b&gt;";
    const std::string body = "&lt;script&gt;alert(1)&lt;/script&gt;";
    const auto bodies = home.path() / "data" / "articles" / "bodies.json";
    const auto aside = home.path() / "aside.json";
    // A server of the test's own, whose shelf no request has read yet.
    devserver::DevServer fresh;
    devserver::SampleArticles::install(fresh, home.path() / "data");
    fresh.start();
    // The first request goes on a connection the server took before, as one
    // made while out of descriptors could not be.
    platform::testing::RawClient first(fresh.port());
    // Opens the connection and proves it answers (404 for an unknown path) while descriptors are
    // still free.
    ASSERT_TRUE(first.send("GET /nothing HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"));
    ASSERT_NE(first.readReply(5).find("404"), std::string::npos);
    {
        // Inside this scope no new descriptor can be opened, so the shelf read fails and the page
        // lacks the title; leaving the scope frees them again.
        platform::testing::OutOfDescriptors none;
        ASSERT_TRUE(none.holds());
        ASSERT_TRUE(first.send("GET /ui/Article/Detail.html?Id=8 HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"));
        EXPECT_EQ(first.readReply(5).find(title), std::string::npos);
    }
    // The next request reads the shelf again and now shows both the escaped title and the escaped
    // body.
    auto request = FormRequest::create(fresh.url("/ui/Article/Detail.html?Id=8"));
    request->startSynchronous();
    EXPECT_EQ(request->responseStatusCode(), 200);
    EXPECT_NE(request->responseString().find(title), std::string::npos);
    EXPECT_NE(request->responseString().find(body), std::string::npos);
    // Kept: a file gone once read takes nothing away.
    fs::rename(bodies, aside);
    auto again = FormRequest::create(fresh.url("/ui/Article/Detail.html?Id=8"));
    again->startSynchronous();
    EXPECT_NE(again->responseString().find(body), std::string::npos);
    // Puts the file back where the fixture wrote it.
    fs::rename(aside, bodies);
}

// A shelf file that is not there (a folder without bodies) or refused for
// good is none, as every later read would find it: the records are served
// from the rest, and the shelf is read once, so the file mended later is not
// read. Taken for a read that failed for a moment, it would have the shelf
// read whole at every request and no record served.
TEST_F(SampleArticleTextTest, AShelfFileMissingOrRefusedForGoodIsNoneAndTheShelfIsReadOnce)
{
    namespace fs = std::filesystem;
    const std::string title = "&lt;b&gt;A&amp;B&lt;/b&gt;";
    const std::string body = "&lt;script&gt;alert(1)&lt;/script&gt;";
    const auto folder = home.path() / "data";
    const auto bodies = folder / "articles" / "bodies.json";
    // Named to come first, so that its record 8, once read, would win.
    const auto firstList = folder / "lists" / "channel-0.json";
    const auto aside = home.path() / "aside.json";
    // A record 8 that only a reread of the mended list would show, titled "mended".
    const nlohmann::json otherEight = {
        {"ArticleList", {{{"Id", 8}, {"Title", "mended"}, {"Url", "${BaseUrl}/ui/Article/Detail.html?Id=8"}}}}};
    struct Case {
        const char* name;
        // Spoils the folder for the first read; false where this machine cannot.
        std::function<bool()> spoil;
        std::function<void()> mend;
        // Whether the first page shows the body of articles/bodies.json.
        bool withBody;
        // Whether every machine the tests run on can spoil it so.
        bool everywhere;
    };
    // Removing the bodies file works on any machine. The link is a spoil only when it reads as a
    // regular file that cannot be opened; otherwise spoil returns false and the row is skipped.
    const Case cases[] = {
        {"no bodies file", [&] { fs::rename(bodies, aside); return true; }, [&] { fs::rename(aside, bodies); },
         false, true},
        {"a listed file refused to every reader",
         [&] {
             // Listed as a file, and refused to every reader, root too, whom
             // no file's permissions stop: a kernel setting that may only be
             // written.
             fs::create_symlink("/proc/sys/vm/drop_caches", firstList);
             // Both checks must hold: a link that does not resolve, or a file that opens, spoils
             // nothing.
             return fs::is_regular_file(firstList) && !std::ifstream(firstList);
         },
         [&] {
             // Replaces the link with a real list whose record 8 would win if the shelf were read
             // again.
             fs::remove(firstList);
             std::ofstream(firstList) << otherEight.dump();
         },
         true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A server of the row's own, whose shelf no request has read yet.
        devserver::DevServer fresh;
        devserver::SampleArticles::install(fresh, folder);
        fresh.start();
        const bool spoiled = c.spoil();
        // Removes any link left behind; only a row not marked everywhere may be skipped this way.
        if (!spoiled) {
            fs::remove(firstList);
            EXPECT_FALSE(c.everywhere) << "could not spoil the folder";
            std::cerr << "[  SKIPPED ] " << c.name << ": not on this machine\n";
            continue;
        }
        auto request = FormRequest::create(fresh.url("/ui/Article/Detail.html?Id=8"));
        request->startSynchronous();
        const std::string page = request->responseString();
        // The title of channel-1 is served in both rows; the body shows only where the bodies file
        // stayed in place.
        EXPECT_EQ(request->responseStatusCode(), 200);
        EXPECT_NE(page.find(title), std::string::npos) << page;
        EXPECT_EQ(page.find(body) != std::string::npos, c.withBody) << page;
        c.mend();
        auto again = FormRequest::create(fresh.url("/ui/Article/Detail.html?Id=8"));
        again->startSynchronous();
        // The page after mending must be the very same bytes, proving the shelf was not read
        // again.
        EXPECT_EQ(again->responseString(), page);
        // Clears the first list between rows; when no such file exists, nothing is removed.
        fs::remove(firstList);
    }
}

TEST_F(SampleArticleTextTest, RecordTextGoesIntoThePageAsTextNeverAsMarkup)
{
    struct Case {
        const char* path;
        std::vector<std::string> read;  // what a reader sees of the body
    };
    const std::string placed = "${Title}</p><p>";
    // Article 7 has no body and shows its summary; article 8 shows its body paragraphs, on both
    // its detail page and its live page.
    const Case cases[] = {
        {"/ui/Article/Detail.html?Id=7", {kSummary}},
        {"/ui/Article/Detail.html?Id=8", {kSummary, placed}},
        {"/ui/Page/Live.html?Id=8", {kSummary, placed}},
    };
    for (const auto& [path, read] : cases) {
        SCOPED_TRACE(path);
        auto request = FormRequest::create(url(path));
        request->startSynchronous();
        ASSERT_EQ(request->responseStatusCode(), 200);
        const std::string page = request->responseString();
        // None of the raw markup, nor the quote that would end an attribute, appears anywhere in
        // the page.
        for (const char* markup : {"<b>", "<script>alert", "<i>", "\" onerror", "'x'"})
            EXPECT_EQ(page.find(markup), std::string::npos) << markup << "\n" << page;
        // The title appears escaped in full, and the ${Body} placeholder stays as written.
        EXPECT_NE(page.find("&lt;b&gt;A&amp;B&lt;/b&gt; &quot;q&quot; &#39;x&#39; ${Body}"), std::string::npos) << page;
        // A reader sees the texts as the records hold them.
        const auto shown = platform::HtmlDigest::digest(page, url(path));
        EXPECT_EQ(shown.title, kTitle);
        for (const auto& text : read)
            EXPECT_NE(shown.innerText.find(text), std::string::npos) << text << "\n" << shown.innerText;
    }
}
