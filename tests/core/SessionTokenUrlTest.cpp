#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "core/CommonInstance.h"
#include "core/SessionTokenUrl.h"
#include "devserver/DevServer.h"
#include "platform/foundation/Settings.h"
#include "platform/net/FormRequest.h"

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
        {"http://ui.example.cn/p#top", "http://ui.example.cn/p?Token=tok#top"},
        // Anything else loads as it is, a user part even before an outlet host.
        {"http://user@ui.example.cn/p", "http://user@ui.example.cn/p"},
        {"http://ui.example.cn\\@evil.cn/p", "http://ui.example.cn\\@evil.cn/p"},
        {"http://evil.cn/?next=http://ui.example.cn/", "http://evil.cn/?next=http://ui.example.cn/"},
        {"http://ui.example.cn.evil.cn/p", "http://ui.example.cn.evil.cn/p"},
        {"http://ui.example.cn./p", "http://ui.example.cn./p"},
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

namespace {

// The outlet's server on 127.0.0.1 and another host's on 127.0.0.2, on one
// port, so that an address naming both reaches exactly one of them.
class SessionTokenReachTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (int attempt = 0; other.port() <= 0 && attempt < 20; ++attempt) {
            outlet.stop();
            outlet.start("127.0.0.1");
            try {
                other.start("127.0.0.2", outlet.port());
            } catch (const std::runtime_error&) {
            }
        }
        ASSERT_GT(other.port(), 0);
        port = std::to_string(outlet.port());
        platform::Settings::setOverrides({
            {"CmsUiBaseUrl", "http://127.0.0.1:" + port + "/ui/"},
            {"WebBridgeHost", "localhost"},
        });
        CommonInstance::reset();
        CommonInstance::instance().userBean.loginToken = "tok";
    }
    void TearDown() override
    {
        other.stop();
        outlet.stop();
        CommonInstance::reset();
        platform::Settings::reset();
    }

    devserver::DevServer outlet;
    devserver::DevServer other;
    std::string port;
};

} // namespace

TEST_F(SessionTokenReachTest, TheTokenGoesOnlyWhereTheLoaderConnectsToTheOutlet)
{
    enum Reach { Outlet, Other, Nowhere };
    struct Case {
        const char* url; // "P" stands for the servers' port
        Reach reach;
        bool token;
    };
    const Case cases[] = {
        {"http://127.0.0.1:P/p", Outlet, true},
        {"http://LOCALHOST:P/p", Outlet, true},
        {"http://0x7f.0.0.1:P/p", Outlet, true},
        {"http://127.0.0.1:P/p#frag", Outlet, true},
        {"http://127.0.0.1:P/p?a=1#x?b=2", Outlet, true},
        {"http://127.0.0.1:P#@127.0.0.2:P/", Outlet, true},
        {"http://127.0.0.1:P?@127.0.0.2:P/", Outlet, true},
        // A backslash does not end the host: what comes before "@" is a user part.
        {"http://127.0.0.1:P\\@127.0.0.2:P/p", Other, false},
        {"http://localhost:P\\@127.0.0.2:P/p", Other, false},
        {"http://127.0.0.1:P@127.0.0.2:P/p", Other, false},
        // A user part gets no token even where it would reach the outlet.
        {"http://127.0.0.2:P\\@127.0.0.1:P/p", Outlet, false},
        {"http://127.0.0.2%40127.0.0.1:P/p", Nowhere, false},
        {"http://127.0.0.2:P/p\\@127.0.0.1:P/", Other, false},
        {"http://127.0.0.2:P/?next=http://127.0.0.1:P/", Other, false},
        {"http://[::ffff:127.0.0.2]:P/p", Other, false},
        {"http://[::ffff:127.0.0.1]:P/p", Outlet, false},
        {"http://127.0.0.1.127.0.0.2:P/p", Nowhere, false},
        // The loader resolves the name with its trailing dot, as another name.
        {"http://localhost.:P/p", Nowhere, false},
    };
    for (const auto& c : cases) {
        std::string url = c.url;
        for (auto at = url.find(":P"); at != std::string::npos; at = url.find(":P", at + 1))
            url.replace(at + 1, 1, port);
        SCOPED_TRACE(url);
        outlet.clearRequests();
        other.clearRequests();

        std::string loaded = SessionTokenUrl::appendingToken(url);
        EXPECT_EQ(loaded != url, c.token);
        auto request = platform::FormRequest::create(loaded);
        request->setTimeOutSeconds(5);
        request->startSynchronous();

        auto atOutlet = outlet.requests();
        auto atOther = other.requests();
        EXPECT_EQ(atOutlet.size(), c.reach == Outlet ? 1u : 0u);
        EXPECT_EQ(atOther.size(), c.reach == Other ? 1u : 0u);
        if (!atOutlet.empty()) {
            EXPECT_EQ(atOutlet.front().queryValue("Token"), c.token ? std::optional<std::string>("tok") : std::nullopt);
        }
        if (!atOther.empty()) {
            EXPECT_FALSE(atOther.front().queryValue("Token"));
        }
    }
}
