/*
 * Checks that MallRequest builds API addresses under the CmsApiBaseUrl setting, which the fixture
 * points at the test server's "/api/" path, and that each query value reaches that server intact.
 * The fixture starts the server before it sets the override, because url() names the running
 * server. It resets the settings before it stops the server. A reply that is not JSON must read as
 * null.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/MallRequest.h"
#include "platform/foundation/Settings.h"
#include "platform/net/FormRequest.h"
#include "tests/server/ServerTest.h"

namespace {

class MallRequestTest : public platform::testing::ServerTest {
protected:
    void SetUp() override
    {
        ServerTest::SetUp();
        platform::Settings::setOverrides({{"CmsApiBaseUrl", url("/api/")}});
    }
    void TearDown() override
    {
        platform::Settings::reset();
        ServerTest::TearDown();
    }
};

TEST_F(MallRequestTest, EveryValueReachesTheServerAsOneParameterAsItWas)
{
    // The id holds &, = and #. Sent unescaped, it would end its own value, add a second Page
    // parameter and cut the query off at the fragment.
    const std::string id = "7&Page=99#x";
    const std::string text = "山 茶/油?=%";
    const std::string address =
        MallRequest::urlWithPath("Merchant/GetSujectsDatail", {{"Sid", id}, {"Text", text}, {"Page", "2"}});
    EXPECT_EQ(address, url("/api/Merchant/GetSujectsDatail?Sid=7%26Page%3D99%23x&Text=%E5%B1%B1%20%E8%8C%B6%2F%E6%B2%B9%"
                           "3F%3D%25&Page=2"));

    server.setReply("/api/Merchant/GetSujectsDatail", 200, R"({"Code": 0})");
    auto request = MallRequest::requestWithUrlStr(address);
    request->startSynchronous();
    auto received = server.requestsTo("/api/Merchant/GetSujectsDatail");
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].method, "GET");
    EXPECT_EQ(received[0].queryValue("Sid"), id);
    EXPECT_EQ(received[0].queryValue("Text"), text);
    EXPECT_EQ(received[0].queryValue("Page"), "2");
    // replyObject parses the body of the finished request, so it is read only after
    // startSynchronous returns.
    EXPECT_EQ(MallRequest::replyObject(*request), nlohmann::json({{"Code", 0}}));
}

TEST_F(MallRequestTest, AReplyThatIsNotJsonReadsAsNull)
{
    server.setReply("/api/Merchant/Index", 200, "<html>busy</html>", "text/html");
    auto request = MallRequest::requestWithUrlStr(MallRequest::urlWithPath("Merchant/Index", {}));
    request->startSynchronous();
    EXPECT_TRUE(MallRequest::replyObject(*request).is_null());
}

} // namespace
