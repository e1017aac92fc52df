#include <gtest/gtest.h>

#include <string>

#include "core/CommonInstance.h"
#include "core/SessionTokenUrl.h"
#include "platform/foundation/Settings.h"

namespace {

class SessionTokenUrlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::Settings::setOverrides({
            {"CmsWebApiBaseUrl", "http://cms.example.cn/webapi/"},
            {"CmsApiBaseUrl", "http://api.example.cn:8081/api/"},
            {"CmsUiBaseUrl", "https://ui.example.cn/ui/"},
            {"CmsSiteBaseUrl", "http://img.example.cn/site"},
            {"VoteApiBaseUrl", "http://vote.example.cn/vote/"},
            {"WebBridgeHost", "bridge.example.cn"},
            {"MallShopHomeUrl", "https://shop.example.cn/home"},
        });
        CommonInstance::reset();
        CommonInstance::instance().userBean.loginToken = "tok";
    }
    void TearDown() override
    {
        CommonInstance::reset();
        platform::Settings::reset();
    }
};

} // namespace

TEST_F(SessionTokenUrlTest, OnlyPagesOfTheOutletsHostsGetTheToken)
{
    struct Case {
        const char* url;
        const char* expected;
    };
    const Case cases[] = {
        // Every configured server, by host alone: scheme, port and path do not matter.
        {"http://cms.example.cn/webapi/x", "http://cms.example.cn/webapi/x?Token=tok"},
        {"http://api.example.cn/other", "http://api.example.cn/other?Token=tok"},
        {"http://ui.example.cn/Article/1?a=1", "http://ui.example.cn/Article/1?a=1&Token=tok"},
        {"https://IMG.Example.CN/p", "https://IMG.Example.CN/p?Token=tok"},
        {"http://vote.example.cn:9000/v", "http://vote.example.cn:9000/v?Token=tok"},
        {"http://bridge.example.cn/", "http://bridge.example.cn/?Token=tok"},
        {"https://shop.example.cn/goods?id=3", "https://shop.example.cn/goods?id=3&Token=tok"},
        {"http://user@ui.example.cn/p", "http://user@ui.example.cn/p?Token=tok"},
        // Anything else loads as it is.
        {"http://evil.cn/?next=http://ui.example.cn/", "http://evil.cn/?next=http://ui.example.cn/"},
        {"http://ui.example.cn.evil.cn/p", "http://ui.example.cn.evil.cn/p"},
        {"http://ui.example.cn@evil.cn/p", "http://ui.example.cn@evil.cn/p"},
        {"http://evil.cn\\@ui.example.cn/p", "http://evil.cn\\@ui.example.cn/p"},
        {"http://example.cn/p", "http://example.cn/p"},
        {"quelmora://bridge.example.cn/CheckLogin", "quelmora://bridge.example.cn/CheckLogin"},
        {"javascript://ui.example.cn/%0Aalert(1)", "javascript://ui.example.cn/%0Aalert(1)"},
        {"ui.example.cn/p", "ui.example.cn/p"},
        {"http:///p", "http:///p"},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(SessionTokenUrl::appendingToken(c.url), c.expected);
    }
}

TEST_F(SessionTokenUrlTest, FollowsTheSettingsAndTheSessionOfTheMoment)
{
    CommonInstance::instance().userBean.loginToken.clear();
    EXPECT_EQ(SessionTokenUrl::appendingToken("http://ui.example.cn/p"), "http://ui.example.cn/p?Token=");

    platform::Settings::setOverrides({{"CmsUiBaseUrl", "http://pages.example.cn/ui/"}});
    EXPECT_FALSE(SessionTokenUrl::isOutletPage("http://ui.example.cn/p"));
    EXPECT_TRUE(SessionTokenUrl::isOutletPage("http://pages.example.cn/p"));
}
