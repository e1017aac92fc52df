/*
 * Exercises the sample server's user-centre routes: avatar upload and serving, a shared avatar
 * storage budget, new readers' default avatars, weather lookups and invitation codes. Each SetUp
 * prepares the server the same way: base server, then sample data, then sample routes. The send
 * helper can attach one upload as a file field named File, json parses a reply, form posts fields,
 * and bytes fetches raw served content under a raised size limit. registered and signIn chain the
 * phone-code, register and password routes to yield a reader's session, whose Token and Data the
 * avatar tests use.
 */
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

    // Returns the request itself so a caller can read the raw body. An empty upload adds no file
    // part. Any upload is labelled PNG whatever its bytes, so the tests show that acceptance
    // follows the content.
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
        auto request = FormRequest::create(url(pathAndQuery));
        request->setRequestMethod("GET");
        // An avatar may be of the largest size taken, beyond a reply's usual limit.
        request->setMaxResponseBytes(16u << 20);
        request->startSynchronous();
        return std::string(request->responseData().begin(), request->responseData().end());
    }

    nlohmann::json json(const std::string& method, const std::string& pathAndQuery, const std::string& upload = "")
    {
        return platform::json::parse(send(method, pathAndQuery, upload)->responseString()).value_or(nullptr);
    }

    nlohmann::json form(const std::string& path, const std::vector<std::pair<std::string, std::string>>& fields)
    {
        auto request = FormRequest::create(url(path));
        request->setRequestMethod("POST");
        for (const auto& [name, value] : fields)
            request->addPostValue(name, value);
        request->startSynchronous();
        return platform::json::parse(request->responseString()).value_or(nullptr);
    }

    // A new session of the reader: "Token" and "Data".
    nlohmann::json signIn(const std::string& phone)
    {
        // kUserCentreDigest is declared further down, but a member function body may use it
        // because the class is complete there.
        return form("/api/Auth/CheckUserPWD", {{"Uid", phone}, {"Pwd", kUserCentreDigest}});
    }

    // The session of a reader who registers with the phone.
    nlohmann::json registered(const std::string& phone)
    {
        // A phone code is requested, then Register is sent the fixed code 123456. Neither reply is
        // checked, so a failed registration shows up only through signIn's reply.
        send("GET", "/api/User/GetRegisterPhoneCode?Phone=" + phone + "&NewspaperGroupIdx=1");
        form("/api/User/Register", {{"Phone", phone}, {"Code", "123456"}, {"Password", kUserCentreDigest}});
        return signIn(phone);
    }

    static constexpr const char* kUserCentreDigest = "183970DD1CEFA6CE2FBC4DDF3235B4E6";
};

TEST_F(SampleUserCentreTest, AnAvatarIsAJpegOrPngWithinItsLimitAndNothingElseReplacesIt)
{
    const std::string avatar = std::string("/api/User/UploadUserAvatar?Token=") + kUserCentreToken;
    // The three bytes FF D8 FF open a JPEG; the rest is filler.
    const std::string jpeg = "\xFF\xD8\xFF\xE0 a picture";
    ASSERT_EQ(json("POST", avatar, jpeg)["Code"], 0);
    struct Case {
        const char* what;
        std::string upload;
        int code;
    };
    // The three-byte mark plus 8 MiB of filler is 8 MiB + 3 bytes and is refused as too large,
    // while the budget test's avatars of exactly 8 MiB are accepted. After every refusal the first
    // JPEG must still be served unchanged.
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
    // A PNG signature is accepted too, and its bytes replace the JPEG at the same .jpg path.
    const std::string png = std::string("\x89PNG\r\n\x1A\n", 8) + "a picture";
    ASSERT_EQ(json("POST", avatar, png)["Code"], 0);
    // Plain send is enough here because this reply is small.
    auto served = send("GET", "/site/upload/avatar/10086.jpg");
    EXPECT_EQ(std::string(served->responseData().begin(), served->responseData().end()), png);
}

TEST_F(SampleUserCentreTest, ANewReadersProfileNamesTheAvatarThatAnUploadFromAnySessionReplaces)
{
    const std::string phone = "13912340000";
    const auto first = registered(phone);
    const auto second = signIn(phone);
    // Image is an absolute address under the avatar folder; stripping the url("") prefix gives the
    // path that bytes fetches.
    const std::string address = platform::json::textValue(first["Data"]["Image"]);
    ASSERT_TRUE(address.starts_with(url("/site/upload/avatar/"))) << first.dump();
    EXPECT_EQ(platform::json::textValue(first["Data"]["ImageUrl"]), address);
    const std::string path = address.substr(url("").size());
    EXPECT_EQ(bytes(path).substr(0, 3), "\xFF\xD8\xFF") << "the default picture";

    const std::string upload = "\xFF\xD8\xFF\xE0 my face";
    // The upload goes through the first session and the profile is read through the second, so
    // both sessions of one reader share one avatar file whose address stays the same.
    ASSERT_EQ(json("POST", "/api/User/UploadUserAvatar?Token=" + platform::json::textValue(first["Token"]), upload)["Code"], 0);
    const auto profile = json("GET", "/api/User/GetUserinfoByToken?Token=" + platform::json::textValue(second["Token"]));
    EXPECT_EQ(platform::json::textValue(profile["Data"]["Image"]), address);
    EXPECT_EQ(bytes(path), upload);
}

} // namespace

TEST_F(SampleUserCentreTest, AvatarsShareOneBudgetAndAnUploadBeyondItDropsNoOtherReadersAvatar)
{
    // Five new readers, each with an avatar of the largest size taken: four fill the budget.
    constexpr std::size_t kLargest = 8 * 1024 * 1024;
    struct Uploader {
        std::string token;
        std::string path;
        std::string avatar;
    };
    std::vector<Uploader> readers;
    for (int i = 0; i < 5; ++i) {
        // Phones 13912340000 to 13912340004 register five new readers. Each avatar is exactly
        // kLargest bytes: the JPEG mark followed by a letter of its own per reader, so kept files
        // can be compared whole.
        const auto session = registered("1391234000" + std::to_string(i));
        const std::string address = platform::json::textValue(session["Data"]["Image"]);
        ASSERT_TRUE(address.starts_with(url(""))) << session.dump();
        readers.push_back({platform::json::textValue(session["Token"]), address.substr(url("").size()),
                           "\xFF\xD8\xFF" + std::string(kLargest - 3, static_cast<char>('a' + i))});
    }
    auto upload = [&](const Uploader& reader, const std::string& avatar) {
        return json("POST", "/api/User/UploadUserAvatar?Token=" + reader.token, avatar);
    };
    // Four 8 MiB uploads are accepted and the fifth is refused, so the budget holds four of these
    // avatars but not a fifth.
    for (int i = 0; i < 4; ++i)
        ASSERT_EQ(upload(readers[i], readers[i].avatar)["Code"], 0) << i;
    const auto refused = upload(readers[4], readers[4].avatar);
    EXPECT_EQ(refused["Code"], 10004) << refused.dump();
    EXPECT_EQ(platform::json::textValue(refused["Message"]), "头像存储空间已满，暂不能上传");
    // Comparing with == inside EXPECT_TRUE keeps a failure from printing 8 MiB strings.
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(bytes(readers[i].path) == readers[i].avatar) << "reader " << i << "'s avatar is kept whole";
    // The refused reader still has an avatar file, but it is not the refused bytes.
    EXPECT_NE(bytes(readers[4].path), readers[4].avatar);

    // A reader's new avatar takes the old one's place, and frees its bytes.
    const std::string small = "\xFF\xD8\xFF\xE0 a small face";
    // The same size is accepted again with the budget full, because the old file's bytes are
    // freed. A small avatar then frees almost 8 MiB, which is enough for reader 4's 4 MiB half.
    ASSERT_EQ(upload(readers[0], readers[0].avatar)["Code"], 0) << "the same size again";
    ASSERT_EQ(upload(readers[0], small)["Code"], 0);
    const std::string half = readers[4].avatar.substr(0, kLargest / 2);
    EXPECT_EQ(upload(readers[4], half)["Code"], 0);
    EXPECT_EQ(bytes(readers[0].path), small);
    EXPECT_TRUE(bytes(readers[4].path) == half);
}

TEST_F(SampleUserCentreTest, WeatherOfTheCityAskedOrOfTheDefaultEntry)
{
    // City code 101210401 has an entry of its own, while the unknown code 999 gets the default
    // entry's values.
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
    // The unknown token is refused before the code is looked at. For the sample reader, an empty
    // code, JC10086 and AB12 each get a refusal code of their own.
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
    // An unknown token is refused even with a valid upload, and a valid token with no file part
    // gets 10001.
    EXPECT_EQ(json("POST", "/api/User/UploadUserAvatar?Token=x", "\xFF\xD8\xFFnew")["Code"], 40001);
    EXPECT_EQ(json("POST", std::string("/api/User/UploadUserAvatar?Token=") + kUserCentreToken)["Code"], 10001);
    EXPECT_EQ(json("POST", std::string("/api/User/UploadUserAvatar?Token=") + kUserCentreToken, "\xFF\xD8\xFFnew")["Code"], 0);
    EXPECT_EQ(bytes("/site/upload/avatar/10086.jpg"), "\xFF\xD8\xFFnew");
    // The profile's Image is the absolute address of the avatar just written.
    EXPECT_EQ(json("GET", std::string("/api/User/GetUserinfoByToken?Token=") + kUserCentreToken)["Data"]["Image"],
              url("/site/upload/avatar/10086.jpg"));
}
