#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "devserver/SampleRoutes.h"
#include "platform/foundation/Json.h"
#include "platform/net/FormRequest.h"
#include "tests/server/ServerTest.h"

using platform::FormRequest;

namespace {

constexpr const char* kUserCentreToken = "c0ffee15-sample-token-13800138000";

class SampleUserCentreTest : public platform::testing::ServerTest {
protected:
    void SetUp() override
    {
        ServerTest::SetUp();
        const char* source = std::getenv("QUELMORA_SOURCE_DIR");
        const std::string folder = std::string(source ? source : ".") + "/devserver/data";
        server.loadSampleData(folder);
        devserver::SampleRoutes::install(server, folder);
    }

    std::shared_ptr<FormRequest> send(const std::string& method, const std::string& pathAndQuery,
                                      const std::string& upload = "")
    {
        auto request = FormRequest::create(url(pathAndQuery));
        request->setRequestMethod(method);
        if (!upload.empty())
            request->addData(std::vector<std::uint8_t>(upload.begin(), upload.end()), "avatar.png", "image/png", "File");
        request->startSynchronous();
        return request;
    }

    std::string bytes(const std::string& pathAndQuery)
    {
        auto request = send("GET", pathAndQuery);
        return std::string(request->responseData().begin(), request->responseData().end());
    }

    nlohmann::json json(const std::string& method, const std::string& pathAndQuery, const std::string& upload = "")
    {
        return platform::json::parse(send(method, pathAndQuery, upload)->responseString()).value_or(nullptr);
    }
};

TEST_F(SampleUserCentreTest, AnAvatarIsAJpegOrPngWithinItsLimitAndNothingElseReplacesIt)
{
    const std::string avatar = std::string("/api/User/UploadUserAvatar?Token=") + kUserCentreToken;
    const std::string jpeg = "\xFF\xD8\xFF\xE0 a picture";
    ASSERT_EQ(json("POST", avatar, jpeg)["Code"], 0);
    struct Case {
        const char* what;
        std::string upload;
        int code;
    };
    const Case cases[] = {
        {"a page", "<html><body>not a picture</body></html>", 10003},
        {"half a JPEG mark", "\xFF\xD8", 10003},
        {"a JPEG too large", "\xFF\xD8\xFF" + std::string(8 * 1024 * 1024, 'x'), 10002},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto reply = json("POST", avatar, c.upload);
        EXPECT_EQ(reply["Code"], c.code) << reply.dump();
        EXPECT_FALSE(platform::json::textValue(reply["Message"]).empty());
        EXPECT_EQ(bytes("/site/upload/avatar/10086.jpg"), jpeg);
    }
    const std::string png = std::string("\x89PNG\r\n\x1A\n", 8) + "a picture";
    ASSERT_EQ(json("POST", avatar, png)["Code"], 0);
    auto served = send("GET", "/site/upload/avatar/10086.jpg");
    EXPECT_EQ(std::string(served->responseData().begin(), served->responseData().end()), png);
}

TEST_F(SampleUserCentreTest, ANewReadersProfileNamesTheAvatarThatAnUploadFromAnySessionReplaces)
{
    const std::string phone = "13912340000";
    const std::string digest = "183970DD1CEFA6CE2FBC4DDF3235B4E6";
    send("GET", "/api/User/GetRegisterPhoneCode?Phone=" + phone + "&NewspaperGroupIdx=1");
    auto registration = FormRequest::create(url("/api/User/Register"));
    registration->setRequestMethod("POST");
    registration->addPostValue("Phone", phone);
    registration->addPostValue("Code", "123456");
    registration->addPostValue("Password", digest);
    registration->startSynchronous();
    auto signIn = [&] {
        auto request = FormRequest::create(url("/api/Auth/CheckUserPWD"));
        request->setRequestMethod("POST");
        request->addPostValue("Uid", phone);
        request->addPostValue("Pwd", digest);
        request->startSynchronous();
        return platform::json::parse(request->responseString()).value_or(nullptr);
    };
    const auto first = signIn();
    const auto second = signIn();
    const std::string address = platform::json::textValue(first["Data"]["Image"]);
    ASSERT_TRUE(address.starts_with(url("/site/upload/avatar/"))) << first.dump();
    EXPECT_EQ(platform::json::textValue(first["Data"]["ImageUrl"]), address);
    const std::string path = address.substr(url("").size());
    EXPECT_EQ(bytes(path).substr(0, 3), "\xFF\xD8\xFF") << "the default picture";

    const std::string upload = "\xFF\xD8\xFF\xE0 my face";
    ASSERT_EQ(json("POST", "/api/User/UploadUserAvatar?Token=" + platform::json::textValue(first["Token"]), upload)["Code"], 0);
    const auto profile = json("GET", "/api/User/GetUserinfoByToken?Token=" + platform::json::textValue(second["Token"]));
    EXPECT_EQ(platform::json::textValue(profile["Data"]["Image"]), address);
    EXPECT_EQ(bytes(path), upload);
}

} // namespace

TEST_F(SampleUserCentreTest, WeatherOfTheCityAskedOrOfTheDefaultEntry)
{
    auto ningbo = json("GET", "/weather/weatherinfo/GetMoreWeather?weatherType=0&cityCode=101210401");
    EXPECT_EQ(ningbo["weatherinfo"]["weather1"], "小雨转中雨");
    auto other = json("GET", "/weather/weatherinfo/GetMoreWeather?weatherType=0&cityCode=999");
    EXPECT_EQ(other["weatherinfo"]["temp1"], "12℃~20℃");
}

TEST_F(SampleUserCentreTest, InvitationCodesAndAvatarsNeedASessionAndAnUploadedAvatarIsServed)
{
    struct Case {
        std::string query;
        int code;
    };
    const Case cases[] = {
        {"Token=x&InviteCode=AB12", 40001},
        {std::string("Token=") + kUserCentreToken + "&InviteCode=", 10001},
        {std::string("Token=") + kUserCentreToken + "&InviteCode=JC10086", 10002},
        {std::string("Token=") + kUserCentreToken + "&InviteCode=AB12", 10003},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        EXPECT_EQ(json("GET", "/api/User/ApplyInviteCode?" + c.query)["Code"], c.code);
    }

    const std::string before = bytes("/site/upload/avatar/10086.jpg");
    EXPECT_EQ(before.substr(0, 2), "\xFF\xD8") << "a sample picture";
    EXPECT_EQ(json("POST", "/api/User/UploadUserAvatar?Token=x", "\xFF\xD8\xFFnew")["Code"], 40001);
    EXPECT_EQ(json("POST", std::string("/api/User/UploadUserAvatar?Token=") + kUserCentreToken)["Code"], 10001);
    EXPECT_EQ(json("POST", std::string("/api/User/UploadUserAvatar?Token=") + kUserCentreToken, "\xFF\xD8\xFFnew")["Code"], 0);
    EXPECT_EQ(bytes("/site/upload/avatar/10086.jpg"), "\xFF\xD8\xFFnew");
    EXPECT_EQ(json("GET", std::string("/api/User/GetUserinfoByToken?Token=") + kUserCentreToken)["Data"]["Image"],
              url("/site/upload/avatar/10086.jpg"));
}
