#include <gtest/gtest.h>

#include <cstdlib>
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

using DoorFields = std::vector<std::pair<std::string, std::string>>;

constexpr const char* kDoorSampleToken = "c0ffee15-sample-token-13800138000";
constexpr const char* kDoorDigest = "183970DD1CEFA6CE2FBC4DDF3235B4E6";

std::string doorSampleFolder()
{
    const char* source = std::getenv("QUELMORA_SOURCE_DIR");
    return std::string(source ? source : ".") + "/devserver/data";
}

// `count` Chinese characters: one unit each as the phone counts, three bytes.
std::string characters(std::size_t count)
{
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
        return json::textValue(json::member(send("POST", "/api/Auth/CheckUserPWD", {{"Uid", uid}, {"Pwd", digest}}).value, "Token"));
    }

    // Whether the token names a reader: the token check, and a list of the reader's own.
    bool isSession(const std::string& token)
    {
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
        server.handle("GET", "/api/Fails", c.handler);
        const DoorReply reply = send("GET", "/api/Fails");
        EXPECT_EQ(reply.status, 200);
        EXPECT_EQ(doorCode(reply), devserver::DevServer::kFailedCode) << reply.body;
        EXPECT_FALSE(json::textValue(json::member(reply.value, "Message")).empty());
    }
}

TEST_F(DoorTest, EachSignInOpensASessionOfItsOwnThatNothingAClientKnowsTells)
{
    const std::string phone = "13912340000";
    send("GET", "/api/User/GetRegisterPhoneCode?Phone=" + phone + "&NewspaperGroupIdx=1");
    ASSERT_EQ(doorCode(send("POST", "/api/User/Register", {{"Phone", phone}, {"Code", "123456"}, {"Password", kDoorDigest}})), 0);
    const std::string first = signIn(phone);
    const std::string second = signIn(phone);
    const std::string sample = signIn("13800138000");
    // Another server, as after a restart, with the same reader signing in.
    devserver::DevServer other;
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
        EXPECT_EQ(tokens[i].find_first_not_of("0123456789abcdef"), std::string::npos);
        for (std::size_t j = 0; j < i; ++j)
            EXPECT_NE(tokens[i], tokens[j]);
    }
    EXPECT_TRUE(isSession(first));
    EXPECT_TRUE(isSession(second));
    EXPECT_TRUE(isSession(sample));
    EXPECT_FALSE(isSession("sample-token-" + phone));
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
    EXPECT_TRUE(isSession(changing));
    EXPECT_FALSE(isSession(other));
    EXPECT_FALSE(isSession(kDoorSampleToken));
    EXPECT_TRUE(signIn("13800138000").empty());
    const std::string renewed = signIn("13800138000", "0123456789ABCDEF0123456789ABCDEF");
    EXPECT_TRUE(isSession(renewed));

    // A password recovered by SMS code ends every session of the reader.
    send("GET", "/api/User/ForgetPassword?Phone=13800138000&Token=");
    ASSERT_EQ(doorCode(send("POST", "/api/User/ChangePassword?Phone=13800138000",
                            {{"CheckCode", "123456"}, {"NewPwd", kDoorDigest}})),
              0);
    EXPECT_FALSE(isSession(changing));
    EXPECT_FALSE(isSession(renewed));
    EXPECT_TRUE(isSession(signIn("13800138000")));
}

} // namespace door_test
