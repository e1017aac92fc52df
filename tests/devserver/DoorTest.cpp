/*
 * Sends HTTP requests to a DevServer loaded with the sample data and its routes, and checks the
 * door's answers. doorSend sends each request, either as form fields or as a bare query, and
 * parses the body as JSON, falling back to null. doorCode reads the Code from that JSON. The
 * fixture adds signIn, which returns a sign-in's Token, and isSession, which asks two routes
 * whether a token names a reader. Several tests first record the bodies of lists and then compare
 * them byte for byte after the refused requests, so any stored trace of a refusal would show.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "devserver/DevServer.h"
#include "devserver/Door.h"
#include "devserver/SampleRoutes.h"
#include "platform/foundation/Json.h"
#include "platform/net/FormRequest.h"
#include "tests/server/ServerTest.h"

// The stand-in's one door, asked over HTTP: what it refuses is never stored
// and never breaks a later reply, and the sessions it names readers by are
// random and end when the reader's password changes.
namespace door_test {

namespace json = platform::json;

using devserver::Door;
using DoorFields = std::vector<std::pair<std::string, std::string>>;

// This token already names the sample reader 13800138000, as the password-change test shows when a
// change by that reader ends it.
constexpr const char* kDoorSampleToken = "c0ffee15-sample-token-13800138000";
// The digest sent as Pwd for every reader here. The sample reader signs in with it.
constexpr const char* kDoorDigest = "183970DD1CEFA6CE2FBC4DDF3235B4E6";

std::string doorSampleFolder()
{
    // Falls back to the working directory when the variable is unset.
    const char* source = std::getenv("QUELMORA_SOURCE_DIR");
    return std::string(source ? source : ".") + "/devserver/data";
}

// `count` Chinese characters: one unit each as the phone counts, three bytes.
std::string characters(std::size_t count)
{
    // characters(20) is 60 bytes and is taken as a nickname, while characters(21) is 63 bytes and
    // is refused. The limits are therefore counted in characters.
    std::string text;
    for (std::size_t i = 0; i < count; ++i)
        text += "字";
    return text;
}

struct DoorReply {
    int status = 0;
    std::string body;
    nlohmann::json value;
};

DoorReply doorSend(devserver::DevServer& server, const std::string& method, const std::string& path,
                   const DoorFields& fields = {})
{
    auto request = platform::FormRequest::create(server.url(path));
    request->setRequestMethod(method);
    for (const auto& [key, value] : fields)
        request->addPostValue(key, value);
    request->startSynchronous();
    // Status and body are kept whatever they hold. A body that is not JSON leaves value null.
    DoorReply reply{request->responseStatusCode(), request->responseString(), nullptr};
    reply.value = json::parse(reply.body).value_or(nullptr);
    return reply;
}

int doorCode(const DoorReply& reply)
{
    return json::intValue(json::member(reply.value, "Code"));
}

class DoorTest : public platform::testing::ServerTest {
protected:
    void SetUp() override
    {
        // Runs the base setup, then loads the sample data, then installs the routes that serve it,
        // so each test begins from the sample records.
        ServerTest::SetUp();
        server.loadSampleData(doorSampleFolder());
        devserver::SampleRoutes::install(server, doorSampleFolder());
    }

    DoorReply send(const std::string& method, const std::string& path, const DoorFields& fields = {})
    {
        return doorSend(server, method, path, fields);
    }

    std::string signIn(const std::string& uid, const std::string& digest = kDoorDigest)
    {
        // The tests read an empty result as a refused sign-in.
        return json::textValue(json::member(send("POST", "/api/Auth/CheckUserPWD", {{"Uid", uid}, {"Pwd", digest}}).value, "Token"));
    }

    // Whether the token names a reader: the token check, and a list of the reader's own.
    bool isSession(const std::string& token)
    {
        // The two routes must agree, so a token that one route accepts and the other refuses fails
        // here. Code 0 means the token names a reader.
        const int check = doorCode(send("GET", "/api/User/GetUserinfoByToken?Token=" + token));
        const int orders = doorCode(send("GET", "/api/Pay/QueryUserOrders?Token=" + token + "&Type=0&Page=1&PageSize=20"));
        EXPECT_EQ(check, orders) << token;
        return check == 0;
    }
};

TEST_F(DoorTest, WhatTheDoorRefusesIsNeverStoredAndEveryListIsServedAfterIt)
{
    const std::string token = kDoorSampleToken;
    // The lists that what is refused would have joined, as the reader sees them.
    const std::vector<std::string> lists = {
        "/webapi/CommentApi/GetComments/1002?TypeValue=4&Page=1&PageSize=15",
        "/api/User/QueryCommentWithMe/me?Token=" + token + "&Page=1&PageSize=15",
        "/api/User/GetUserinfoByToken?Token=" + token,
        "/api/User/QueryAddress?Token=" + token + "&IsOnlyDefault=false&Page=1&PageSize=20",
        "/api/Pay/QueryUserOrders?Token=" + token + "&Type=0&Page=1&PageSize=20",
        "/api/Merchant/QueryComments?Type=1&Id=301&Page=1&PageSize=20",
    };
    // Bodies of each list taken before the refused requests. Each list must come back byte for
    // byte the same.
    std::vector<std::string> before;
    for (const auto& list : lists)
        before.push_back(send("GET", list).body);

    const std::string comment = "/webapi/Article/Comment";
    const std::string nickname = "/api/User/Update?Token=" + token;
    const std::string address = "/api/User/Address/create?Token=" + token;
    const std::string order = "/api/Pay/GenerateOrders?Token=" + token;
    const std::string review = "/api/Merchant/Comment/create?Type=1&Id=301&Token=" + token;
    auto commentOf = [&](const std::string& text) {
        return DoorFields{{"ArticleId", "1002"}, {"Detail", text}, {"Token", token}, {"TypeValue", "4"}};
    };
    auto addressOf = [](const std::string& name, const std::string& place) {
        return DoorFields{{"Name", name}, {"PhoneNum", "13800138000"}, {"ZipCode", "315000"}, {"Address", place},
                          {"IsDefault", "true"}};
    };
    // Goods 1001 cost 12.50 with 5.00 freight: one is 17.50.
    auto orderOf = [](const std::string& count, const std::string& price, const std::string& message = "") {
        return DoorFields{{"Coupon_Idx", "1001"}, {"Count", count}, {"Price", price}, {"LeaveWord", message}};
    };
    struct Case {
        const char* what;
        std::string method;
        std::string path;
        DoorFields fields;
    };
    // Covers four groups: malformed UTF-8 in a field, texts one character past their route's
    // limit, prices and counts not written as plain decimals, and a page of 2147483648, one past
    // the largest 32-bit signed integer.
    const Case cases[] = {
        {"a bad byte", "POST", comment, commentOf("\xFF\xFE\xC0\xAF bad")},
        {"a lone surrogate", "POST", nickname, {{"User_RealName", "\xED\xA0\x80"}}},
        {"half a character", "POST", address, addressOf("\xC3\x28", "滨江大道1号")},
        {"an overlong form", "POST", order, orderOf("1", "17.50", "\xC0\xAF")},
        {"a bad byte a reply would echo", "GET", "/geocode/maps/geo?q=%FF%FE", {}},
        {"a review too long", "POST", review, {{"Token", token}, {"Value", "5"}, {"Expense", "40"}, {"Detail", characters(501)}}},
        {"a consignee too long", "POST", address, addressOf(characters(26), "滨江大道1号")},
        {"an address too long", "POST", address, addressOf("林大川", characters(121))},
        {"a nickname too long", "POST", nickname, {{"User_RealName", characters(21)}}},
        {"a hex price", "POST", order, orderOf("1", "0x1.18p+4")},
        {"an exponent price", "POST", order, orderOf("1", "1.75e1")},
        {"three decimals", "POST", order, orderOf("1", "17.504")},
        {"a blank before the price", "POST", order, orderOf("1", " 17.50")},
        {"a count with letters", "POST", order, orderOf("2abc", "30.00")},
        {"a count with a point", "POST", order, orderOf("1.9", "17.50")},
        {"a page of 2^31", "GET", "/api/User/QueryAddress?Token=" + token + "&IsOnlyDefault=false&Page=2147483648&PageSize=100", {}},
    };
    // A refusal still comes with HTTP 200. It is marked by Code equal to Door::kRefused, together
    // with a message.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const DoorReply reply = send(c.method, c.path, c.fields);
        EXPECT_EQ(reply.status, 200);
        EXPECT_EQ(doorCode(reply), devserver::Door::kRefused) << reply.body;
        EXPECT_FALSE(json::textValue(json::member(reply.value, "Message")).empty()) << reply.body;
    }
    for (std::size_t i = 0; i < lists.size(); ++i) {
        SCOPED_TRACE(lists[i]);
        const DoorReply after = send("GET", lists[i]);
        EXPECT_EQ(after.status, 200);
        EXPECT_EQ(doorCode(after), 0) << after.body;
        EXPECT_EQ(after.body, before[i]);
    }
    // The same forms, plainly written, are taken.
    EXPECT_EQ(doorCode(send("POST", order, orderOf("1", "17.5", "放门口"))), 0);
    // A price with one decimal is taken where three decimals were refused. A 20-character nickname
    // is taken where 21 characters were refused.
    EXPECT_EQ(doorCode(send("POST", nickname, {{"User_RealName", characters(20)}})), 0);
}

TEST_F(DoorTest, AHandlerThatFailsIsAnsweredWithARefusalNeverAServerError)
{
    struct Case {
        const char* what;
        devserver::DevServer::Handler handler;
    };
    const Case cases[] = {
        {"a throw", [](const devserver::RecordedRequest&) -> devserver::Reply { throw std::runtime_error("lost"); }},
        // A record that would not write back as JSON.
        {"a record of bad bytes",
         [](const devserver::RecordedRequest&) {
             devserver::Reply reply;
             reply.body = nlohmann::json({{"Detail", "\xFF"}}).dump();
             return reply;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case installs its own handler on the same route before asking it.
        server.handle("GET", "/api/Fails", c.handler);
        const DoorReply reply = send("GET", "/api/Fails");
        EXPECT_EQ(reply.status, 200);
        // A handler failing either way is answered with HTTP 200 and DevServer::kFailedCode plus a
        // message, not with an error status.
        EXPECT_EQ(doorCode(reply), devserver::DevServer::kFailedCode) << reply.body;
        EXPECT_FALSE(json::textValue(json::member(reply.value, "Message")).empty());
    }
}

TEST_F(DoorTest, EachSignInOpensASessionOfItsOwnThatNothingAClientKnowsTells)
{
    const std::string phone = "13912340000";
    send("GET", "/api/User/GetRegisterPhoneCode?Phone=" + phone + "&NewspaperGroupIdx=1");
    // The sample server accepts 123456 as the phone code requested just above.
    ASSERT_EQ(doorCode(send("POST", "/api/User/Register", {{"Phone", phone}, {"Code", "123456"}, {"Password", kDoorDigest}})), 0);
    const std::string first = signIn(phone);
    const std::string second = signIn(phone);
    const std::string sample = signIn("13800138000");
    // Another server, as after a restart, with the same reader signing in.
    devserver::DevServer other;
    // The second server is started and loaded like the fixture's and registers the same phone. A
    // token derived from the reader, or from a count that restarts with the server, would repeat
    // there.
    other.start();
    other.loadSampleData(doorSampleFolder());
    devserver::SampleRoutes::install(other, doorSampleFolder());
    doorSend(other, "GET", "/api/User/GetRegisterPhoneCode?Phone=" + phone + "&NewspaperGroupIdx=1");
    doorSend(other, "POST", "/api/User/Register", {{"Phone", phone}, {"Code", "123456"}, {"Password", kDoorDigest}});
    const std::string elsewhere =
        json::textValue(json::member(doorSend(other, "POST", "/api/Auth/CheckUserPWD", {{"Uid", phone}, {"Pwd", kDoorDigest}}).value, "Token"));
    other.stop();

    const std::vector<std::string> tokens = {first, second, sample, elsewhere};
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        SCOPED_TRACE(tokens[i]);
        // 128 bits in hex, with nothing of the reader in them.
        ASSERT_EQ(tokens[i].size(), 32u);
        // Lower-case hex only, and each token must differ from every token before it.
        EXPECT_EQ(tokens[i].find_first_not_of("0123456789abcdef"), std::string::npos);
        for (std::size_t j = 0; j < i; ++j)
            EXPECT_NE(tokens[i], tokens[j]);
    }
    EXPECT_TRUE(isSession(first));
    EXPECT_TRUE(isSession(second));
    EXPECT_TRUE(isSession(sample));
    // A token made of a fixed prefix and the phone number names no one.
    EXPECT_FALSE(isSession("sample-token-" + phone));
    // The token check returns the token it was given in its Token member.
    EXPECT_EQ(json::textValue(send("GET", "/api/User/GetUserinfoByToken?Token=" + second).value["Token"]), second);
}

TEST_F(DoorTest, APasswordChangeEndsTheReadersOtherSessionsAndKeepsItsOwn)
{
    const std::string changing = signIn("13800138000");
    const std::string other = signIn("13800138000");
    ASSERT_TRUE(isSession(kDoorSampleToken));
    ASSERT_TRUE(isSession(other));
    const auto changed = send("POST", "/api/User/UpdatePassword?Token=" + changing,
                              {{"OldPwd", kDoorDigest}, {"NewPwd", "0123456789ABCDEF0123456789ABCDEF"}});
    ASSERT_EQ(doorCode(changed), 0) << changed.body;
    // The session that made the change survives, while the reader's other session and the sample
    // token end.
    EXPECT_TRUE(isSession(changing));
    EXPECT_FALSE(isSession(other));
    EXPECT_FALSE(isSession(kDoorSampleToken));
    // The old digest no longer signs in.
    EXPECT_TRUE(signIn("13800138000").empty());
    const std::string renewed = signIn("13800138000", "0123456789ABCDEF0123456789ABCDEF");
    EXPECT_TRUE(isSession(renewed));

    // A password recovered by SMS code ends every session of the reader.
    send("GET", "/api/User/ForgetPassword?Phone=13800138000&Token=");
    // ForgetPassword sends the code, and ChangePassword takes 123456 and sets the password back to
    // kDoorDigest. The change ends every session, including the renewed one, so only a fresh
    // sign-in works.
    ASSERT_EQ(doorCode(send("POST", "/api/User/ChangePassword?Phone=13800138000",
                            {{"CheckCode", "123456"}, {"NewPwd", kDoorDigest}})),
              0);
    EXPECT_FALSE(isSession(changing));
    EXPECT_FALSE(isSession(renewed));
    EXPECT_TRUE(isSession(signIn("13800138000")));
}

TEST_F(DoorTest, EachFieldIsCheckedByTheRuleOfItsOwnRoute)
{
    const std::string token = kDoorSampleToken;
    struct Case {
        const char* what;
        std::string method;
        std::string path;
        DoorFields fields;
        bool refused;
    };
    // Each field name is judged by the route it arrives on. Name in a shop page link and Key on
    // the device route pass at lengths that Name as a consignee and Key as a search would refuse.
    // A field that no rule names is held to Door::kLongestText characters.
    const Case cases[] = {
        // A shop's name in its page link is no consignee, a device key no search.
        {"a shop page's long name", "GET", "/ui/Merchant/DetailRead/301?Type=1&Name=" + characters(40), {}, false},
        {"the push registration's key", "POST", "/api/Device/SaveDetailInfo",
         {{"Key", std::string(60, 'k')}, {"DeviceKey", "d"}, {"KeyType", "3"}}, false},
        {"a field no rule names", "POST", "/api/Device/SaveDetailInfo", {{"Misc", characters(Door::kLongestText)}}, false},
        // In their own routes the rules hold.
        {"a search too long", "GET", "/api/Merchant/QueryProductsSeach?Key=" + characters(51) + "&Page=1&PageSize=20", {},
         true},
        {"a consignee too long", "POST", "/api/User/Address/create?Token=" + token,
         {{"Name", characters(26)}, {"PhoneNum", "13800138000"}, {"Address", "滨江大道1号"}}, true},
        {"any field too long", "POST", "/api/Device/SaveDetailInfo", {{"Misc", characters(Door::kLongestText + 1)}}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const DoorReply reply = send(c.method, c.path, c.fields);
        EXPECT_EQ(reply.status, 200);
        EXPECT_EQ(doorCode(reply) == Door::kRefused, c.refused) << reply.body.substr(0, 200);
    }
}

TEST_F(DoorTest, ANumberAtItsLimitPassesTheDoorAndOneAboveIsRefused)
{
    const std::string token = kDoorSampleToken;
    const std::string order = "/api/Pay/GenerateOrders?Token=" + token;
    const std::string review = "/api/Merchant/Comment/create?Type=1&Id=301&Token=" + token;
    struct Case {
        const char* what;
        std::function<DoorReply(const std::string&)> sendWith;
        std::string largest;
        std::string above;
    };
    // Each case pairs the largest accepted value with the smallest refused one: 9999 for counts,
    // stars and hot activities, 100000 for pages and page indexes, 1000 for page sizes, eighteen
    // nines for ids, and 9999999999.99 for prices.
    const Case cases[] = {
        {"a count", [&](const std::string& n) { return send("POST", order, {{"Coupon_Idx", "1001"}, {"Count", n}, {"Price", "1"}}); },
         "9999", "10000"},
        {"stars", [&](const std::string& n) { return send("POST", review, {{"Token", token}, {"Value", n}, {"Detail", "好"}}); },
         "9999", "10000"},
        {"hot activities", [&](const std::string& n) { return send("GET", "/vote/api/HotActivity?HotCount=" + n); },
         "9999", "10000"},
        {"a page", [&](const std::string& n) { return send("GET", "/api/Merchant/GetHotRecommend?Page=" + n + "&PageSize=20"); },
         "100000", "100001"},
        {"a page index",
         [&](const std::string& n) { return send("GET", "/vote/api/CityActivity?PageIndex=" + n + "&PageSize=20"); },
         "100000", "100001"},
        {"a page size", [&](const std::string& n) { return send("GET", "/api/Merchant/GetHotRecommend?Page=1&PageSize=" + n); },
         "1000", "1001"},
        {"an id", [&](const std::string& n) { return send("GET", "/api/Pay/GetOrderPayDetail?OrderId=" + n + "&Token=" + token); },
         "999999999999999999", "1000000000000000000"},
        {"a price", [&](const std::string& n) { return send("POST", order, {{"Coupon_Idx", "1001"}, {"Count", "1"}, {"Price", n}}); },
         "9999999999.99", "10000000000.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const DoorReply largest = c.sendWith(c.largest);
        EXPECT_EQ(largest.status, 200);
        // At the limit the request need not succeed; it only must not be refused by the door. The
        // value one above must be refused.
        EXPECT_NE(doorCode(largest), Door::kRefused) << largest.body.substr(0, 200);
        EXPECT_EQ(doorCode(c.sendWith(c.above)), Door::kRefused);
    }
}

TEST_F(DoorTest, ANumberHasOneWrittenFormAndNoOtherIsTaken)
{
    const std::string token = kDoorSampleToken;
    const std::string mine = "/api/User/QueryCommentWithMe/me?Token=" + token + "&Page=1&PageSize=15";
    const std::string before = send("GET", mine).body;
    struct Case {
        const char* what;
        std::string method;
        std::string path;
        DoorFields fields;
        bool refused;
    };
    // Leading zeros are refused in prices, ids, pages and counts. Zero itself, a price of 0.00 or
    // page 0, is not refused.
    const Case cases[] = {
        {"a price with leading zeros", "POST", "/api/Pay/GenerateOrders?Token=" + token,
         {{"Coupon_Idx", "1001"}, {"Count", "1"}, {"Price", "0017.50"}}, true},
        {"an article with a leading zero", "POST", "/webapi/Article/Comment",
         {{"ArticleId", "01001"}, {"Detail", "好消息"}, {"Token", token}, {"TypeValue", "4"}}, true},
        {"a page with a leading zero", "GET", "/api/Merchant/GetHotRecommend?Page=01&PageSize=20", {}, true},
        {"a count with a leading zero", "POST", "/api/Pay/GenerateOrders?Token=" + token,
         {{"Coupon_Idx", "1001"}, {"Count", "01"}, {"Price", "17.50"}}, true},
        {"nothing to pay", "POST", "/api/Pay/GenerateOrders?Token=" + token,
         {{"Coupon_Idx", "2002"}, {"Count", "1"}, {"Price", "0.00"}}, false},
        {"a page of 0", "GET", "/api/Merchant/GetHotRecommend?Page=0&PageSize=20", {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const DoorReply reply = send(c.method, c.path, c.fields);
        EXPECT_EQ(doorCode(reply) == Door::kRefused, c.refused) << reply.body.substr(0, 200);
    }
    // None of the refused requests, the article comment among them, added anything to the reader's
    // own comment list.
    EXPECT_EQ(send("GET", mine).body, before);

    // A price is kept as the amount it is, in two places.
    const DoorReply made = send("POST", "/api/Pay/GenerateOrders?Token=" + token,
                                {{"Coupon_Idx", "1001"}, {"Count", "1"}, {"Price", "17.5"}});
    const std::string id = json::textValue(json::member(json::member(made.value, "Data"), "Order_Idx"));
    ASSERT_FALSE(id.empty()) << made.body;
    const DoorReply detail = send("GET", "/api/Pay/GetOrderPayDetail?OrderId=" + id + "&Token=" + token);
    // A price sent as 17.5 is expected back as 17.50 in the order's pay detail.
    EXPECT_EQ(json::textValue(json::member(json::member(detail.value, "Data"), "Price")), "17.50") << detail.body;
}

// A text is written when it shows something: what shows nothing on the phone
// (spaces of every width, control and format characters, fillers and the blank
// Braille pattern) is blank however much of it there is.
TEST(DoorWrittenTextTest, ATextOfCharactersThatShowNothingIsBlank)
{
    struct Case {
        const char* what;
        std::string text;
        bool written;
    };
    const Case cases[] = {
        {"nothing", "", false},
        {"spaces, tabs and line breaks", " \t\r\n", false},
        {"no-break, ideographic and other spaces", "\u00A0\u3000\u2002\u205F\u1680", false},
        {"line and paragraph separators", "\u2028\u2029", false},
        {"controls", "\x01\x1B\x7F\u0085", false},
        {"zero-width space, word joiner, byte order mark", "\u200B\u2060\uFEFF", false},
        {"joiners and marks of direction", "\u200C\u200D\u200E\u202E\u2066", false},
        {"soft hyphen", "\u00AD", false},
        {"Hangul fillers", "\u115F\u1160\u3164\uFFA0", false},
        {"blank Braille pattern", "\u2800", false},
        {"Mongolian vowel separator, variation selectors", "\u180E\uFE0F\U000E0101", false},
        {"a tag space", "\U000E0020", false},
        {"all of them", " \u200B\u3164\u2800\u00AD\u3000\uFEFF\u115F", false},
        {"a letter", "a", true},
        {"a Chinese character", "好", true},
        {"a dot", ".", true},
        {"an emoji", "\U0001F44D", true},
        {"a Braille dot", "\u2801", true},
        {"a character among blanks", "\u200B \u3164好\u2800", true},
        {"a combining mark alone", "\u0301", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A combining mark alone counts as written. Braille U+2801 is written, while the blank
        // pattern U+2800 is not.
        EXPECT_EQ(devserver::plain::written(c.text), c.written);
    }
}

TEST_F(DoorTest, NoTextOfBlanksNoEmptyRecordAndNoReviewOfNothingIsKept)
{
    const std::string token = kDoorSampleToken;
    // Blanks of every kind the door knows: white space, invisible format
    // characters, fillers.
    for (const std::string blanks : {" \t\r\n\u3000 ", "\u200B\u2060\uFEFF", "\u3164\u115F\u1160\uFFA0",
                                     "\u2800\u00AD\u200D"}) {
        SCOPED_TRACE("blanks \"" + blanks + "\"");
        const std::vector<std::string> lists = {
            "/webapi/CommentApi/GetComments/1002?TypeValue=4&Page=1&PageSize=15",
            "/webapi/CommentApi/GetComments/7001?TypeValue=11&Page=1&PageSize=15",
            "/api/User/QueryCommentWithMe/me?Token=" + token + "&Page=1&PageSize=15",
            "/api/User/GetUserinfoByToken?Token=" + token,
            "/api/User/QueryAddress?Token=" + token + "&IsOnlyDefault=false&Page=1&PageSize=20",
            "/api/Merchant/QueryComments?Type=1&Id=301&Page=1&PageSize=20",
            "/api/Merchant/QueryComments?Type=1&Id=999&Page=1&PageSize=20",
            "/api/Merchant/QueryComments?Type=2&Id=9999&Page=1&PageSize=20",
        };
        // The lists are recorded again for each set of blanks, so each set's comparison covers
        // only its own requests.
        std::vector<std::string> before;
        for (const auto& list : lists)
            before.push_back(send("GET", list).body);

        const std::string nickname = "/api/User/Update?Token=" + token;
        const std::string address = "/api/User/Address/create?Token=" + token;
        const std::string change = "/api/User/Address/update?Token=" + token;
        // Builds the review path for a shop or goods together with its form. Each case calls it
        // twice, once for the path and once for the fields.
        auto reviewOf = [&](const std::string& object, const std::string& text) {
            return std::pair{"/api/Merchant/Comment/create?" + object + "&Token=" + token,
                             DoorFields{{"Token", token}, {"Value", "5"}, {"Expense", "40"}, {"Detail", text}}};
        };
        auto addressOf = [](const std::string& name, const std::string& phone, const std::string& place) {
            // ID 501 is sent to both the create and the update route.
            return DoorFields{{"ID", "501"}, {"Name", name}, {"PhoneNum", phone}, {"ZipCode", ""}, {"Address", place}};
        };
        struct Case {
            const char* what;
            std::string path;
            DoorFields fields;
            std::string message;
        };
        // Each case expects its own message. The cases cover blank comments, replies, reviews,
        // nicknames, feedback and address parts, reviews of a shop or goods not in the sample
        // data, and phone numbers that are blank or hold letters or a space.
        const Case cases[] = {
            {"a comment of blanks", "/webapi/Article/Comment",
             {{"ArticleId", "1002"}, {"Detail", blanks}, {"Token", token}, {"TypeValue", "4"}}, "评论失败"},
            {"a reply of blanks", "/webapi/Article/Comment",
             {{"ArticleId", "7001"}, {"Detail", blanks}, {"Token", token}, {"TypeValue", "11"}}, "评论失败"},
            {"a review of blanks", reviewOf("Type=1&Id=301", blanks).first, reviewOf("Type=1&Id=301", blanks).second,
             "请填写评价内容"},
            {"a review without text", reviewOf("Type=1&Id=301", "").first, reviewOf("Type=1&Id=301", "").second,
             "请填写评价内容"},
            {"a review of no shop", reviewOf("Type=1&Id=999", "好").first, reviewOf("Type=1&Id=999", "好").second,
             "评价的商家或商品不存在"},
            {"a review of no goods", reviewOf("Type=2&Id=9999&OrderId=31001", "好").first,
             reviewOf("Type=2&Id=9999&OrderId=31001", "好").second, "评价的商家或商品不存在"},
            {"a nickname of blanks", nickname, {{"User_RealName", blanks}}, "昵称不能为空"},
            {"an empty nickname", nickname, {{"User_RealName", ""}}, "昵称不能为空"},
            {"feedback of blanks", "/api/Feedback/Post", {{"Token", token}, {"Detail", blanks}}, "反馈内容不能为空"},
            {"an empty address", address, addressOf("", "", ""), "请填写收货人"},
            {"a consignee of blanks", address, addressOf(blanks, "13800138000", "滨江大道1号"), "请填写收货人"},
            {"a street of blanks", address, addressOf("林大川", "13800138000", blanks), "请填写详细地址"},
            {"no phone number", change, addressOf("林大川", blanks, "滨江大道1号"), "请填写电话号码"},
            {"a phone number of letters", change, addressOf("林大川", "not a phone", "滨江大道1号"), "电话号码格式不正确"},
            {"a phone number with a letter", address, addressOf("林大川", "1380013800a", "滨江大道1号"), "电话号码格式不正确"},
            {"a phone number with a blank", change, addressOf("林大川", "138 00138000", "滨江大道1号"), "电话号码格式不正确"},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            const DoorReply reply = send("POST", c.path, c.fields);
            EXPECT_EQ(reply.status, 200);
            EXPECT_EQ(json::textValue(json::member(reply.value, "Message")), c.message) << reply.body;
            EXPECT_NE(json::intValue(json::member(reply.value, "Result")), 1) << reply.body;
            // A reply without Code counts as -1, so only a Code of 0 fails here. Result must not
            // be 1 either.
            EXPECT_NE(reply.value.contains("Code") ? doorCode(reply) : -1, 0) << reply.body;
        }
        for (std::size_t i = 0; i < lists.size(); ++i) {
            SCOPED_TRACE(lists[i]);
            EXPECT_EQ(send("GET", lists[i]).body, before[i]);
        }
    }
}

TEST_F(DoorTest, AnEmptyNewPasswordIsRefusedAndTheOldOneStillSignsIn)
{
    const std::string changing = signIn("13800138000");
    // The empty text, three spaces and an ideographic space are each refused with 10006.
    for (const std::string empty : {"", "   ", "\u3000"}) {
        SCOPED_TRACE("\"" + empty + "\"");
        const auto refused = send("POST", "/api/User/UpdatePassword?Token=" + changing,
                                  {{"OldPwd", kDoorDigest}, {"NewPwd", empty}});
        EXPECT_EQ(doorCode(refused), 10006) << refused.body;
        // The sample token still names its reader, showing that a refused change ends no session.
        EXPECT_TRUE(isSession(kDoorSampleToken)) << "no other session ended";
    }
    // The old password still signs in.
    EXPECT_FALSE(signIn("13800138000").empty());
}

TEST_F(DoorTest, AReviewWhoseTwoTokensNameTwoReadersIsFiledUnderNeither)
{
    const std::string phone = "13912340000";
    send("GET", "/api/User/GetRegisterPhoneCode?Phone=" + phone + "&NewspaperGroupIdx=1");
    ASSERT_EQ(doorCode(send("POST", "/api/User/Register", {{"Phone", phone}, {"Code", "123456"}, {"Password", kDoorDigest}})), 0);
    const std::string a = signIn("13800138000");
    const std::string b = signIn(phone);
    ASSERT_TRUE(isSession(a));
    ASSERT_TRUE(isSession(b));
    const std::string reviews = "/api/Merchant/QueryComments?Type=1&Id=301&Page=1&PageSize=20";
    const std::string before = send("GET", reviews).body;
    // Sends both orders: a's token in the query with b's in the form, then the reverse. Each must
    // be refused with 40001.
    for (const auto& [inQuery, inForm] : {std::pair{a, b}, std::pair{b, a}}) {
        const auto reply = send("POST", "/api/Merchant/Comment/create?Type=1&Id=301&Token=" + inQuery,
                                {{"Token", inForm}, {"Value", "5"}, {"Detail", "两个人的评价"}});
        EXPECT_EQ(doorCode(reply), 40001) << reply.body;
    }
    // Nothing is filed: the shop's reviews are unchanged, and neither reader's own comment list
    // holds the text.
    EXPECT_EQ(send("GET", reviews).body, before);
    for (const std::string& token : {a, b})
        EXPECT_EQ(send("GET", "/api/User/QueryCommentWithMe/me?Token=" + token + "&Page=1&PageSize=15").body.find("两个人的评价"),
                  std::string::npos);
}

} // namespace door_test
