/*
 * Exercises the sample server's settings routes end to end: profile updates, password changes and
 * feedback, for the signed-in sample reader and for unknown tokens. Each SetUp starts the base
 * test server, then loads the sample data, then installs the sample routes on it. The call helper
 * sends a form request synchronously and parses the reply as JSON, codeOf reads its Code, and
 * profile fetches the reader's Data by token so a test can see what an update stored.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "devserver/SampleRoutes.h"
#include "platform/foundation/Json.h"
#include "platform/net/FormRequest.h"
#include "tests/server/ServerTest.h"

namespace {

constexpr const char* kSampleToken = "c0ffee15-sample-token-13800138000";
constexpr const char* kSamplePassword = "18BFB382D4280B2F4EB586CD39462449";

class SampleSettingsTest : public platform::testing::ServerTest {
protected:
    void SetUp() override
    {
        ServerTest::SetUp();
        const char* source = std::getenv("QUELMORA_SOURCE_DIR");
        // Without the variable, the data folder is taken relative to the working directory, so the
        // tests then have to run from the source root.
        const std::string folder = std::string(source ? source : ".") + "/devserver/data";
        server.loadSampleData(folder);
        devserver::SampleRoutes::install(server, folder);
    }

    nlohmann::json call(const std::string& method, const std::string& pathAndQuery,
                        const std::vector<std::pair<std::string, std::string>>& fields = {})
    {
        auto request = platform::FormRequest::create(url(pathAndQuery));
        request->setRequestMethod(method);
        for (const auto& [key, value] : fields)
            request->addPostValue(key, value);
        request->startSynchronous();
        // An unparsable reply becomes a JSON null rather than an error, so checks on it fail
        // instead of the helper throwing.
        return platform::json::parse(request->responseString()).value_or(nullptr);
    }

    long long codeOf(const nlohmann::json& reply) { return platform::json::intValue(platform::json::member(reply, "Code")); }

    nlohmann::json profile()
    {
        // On a null reply the non-const operator[] yields null for Data, so a failed fetch shows
        // up as a mismatch in the comparisons.
        return call("GET", std::string("/api/User/GetUserinfoByToken?Token=") + kSampleToken)["Data"];
    }
};

} // namespace

TEST_F(SampleSettingsTest, ASignedInReaderChangesNicknameSexAndPasswordAndSendsFeedback)
{
    const std::string update = std::string("/api/User/Update?Token=") + kSampleToken;
    EXPECT_EQ(codeOf(call("POST", update, {{"User_RealName", "川川"}})), 0);
    EXPECT_EQ(codeOf(call("POST", update, {{"Sex", "0"}})), 0);
    EXPECT_EQ(profile()["User_RealName"], "川川");
    EXPECT_EQ(profile()["Sex"], 0);
    EXPECT_EQ(codeOf(call("POST", update, {{"Sex", "男"}})), 10012);
    // A request with no fields at all is refused with a code of its own, distinct from the one for
    // a non-numeric Sex.
    EXPECT_EQ(codeOf(call("POST", update)), 10011);

    const std::string password = std::string("/api/User/UpdatePassword?Token=") + kSampleToken;
    EXPECT_EQ(codeOf(call("POST", password, {{"OldPwd", "WRONG"}, {"NewPwd", "N1"}})), 10013);
    EXPECT_EQ(codeOf(call("POST", password, {{"OldPwd", kSamplePassword}, {"NewPwd", "N1"}})), 0);
    // Signing in with the new password shows the change took effect.
    EXPECT_EQ(codeOf(call("POST", "/api/Auth/CheckUserPWD", {{"Uid", "13800138000"}, {"Pwd", "N1"}})), 0);
    // The changed reader keeps the profile changes.
    EXPECT_EQ(profile()["User_RealName"], "川川");

    EXPECT_EQ(codeOf(call("POST", "/api/Feedback/Post", {{"Token", kSampleToken}, {"Detail", "好"}})), 0);
    EXPECT_EQ(codeOf(call("POST", "/api/Feedback/Post", {{"Token", kSampleToken}, {"Detail", ""}})), 10014);
}

TEST_F(SampleSettingsTest, AnyOtherTokenHasEndedItsSession)
{
    EXPECT_EQ(codeOf(call("POST", "/api/User/Update?Token=nobody", {{"User_RealName", "x"}})), 40001);
    // The correct old password is sent here, so this refusal comes from the empty token and not
    // from the password.
    EXPECT_EQ(codeOf(call("POST", "/api/User/UpdatePassword?Token=", {{"OldPwd", kSamplePassword}, {"NewPwd", "x"}})),
              40001);
    EXPECT_EQ(codeOf(call("POST", "/api/Feedback/Post", {{"Token", "nobody"}, {"Detail", "x"}})), 40001);
}
