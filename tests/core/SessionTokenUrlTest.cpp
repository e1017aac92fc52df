#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/CommonInstance.h"
#include "core/ConnectionManager.h"
#include "core/LoginRequest.h"
#include "core/SessionTokenUrl.h"
#include "core/StringUtils.h"
#include "devserver/DevServer.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/FormRequest.h"
#include "platform/net/RequestError.h"
#include "platform/net/Url.h"
#include "platform/testing/TempHome.h"
#include "tests/server/ServerArrivals.h"

using platform::testing::markRequests;
using platform::testing::receivedNothing;

namespace {

class SessionTokenUrlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::Settings::setOverrides({
            {"CmsWebApiBaseUrl", "http://cms.example.cn/webapi/"},
            {"CmsApiBaseUrl", "http://api.example.cn:8081/api/"},
            {"CmsUiBaseUrl", "https://ui.example.cn/ui/"},
            {"CmsSiteBaseUrl", "https://api.example.cn/site"},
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

TEST_F(SessionTokenUrlTest, OnlyPagesOfTheOutletsOriginsGetTheToken)
{
    struct Case {
        const char* url;
        const char* expected;
    };
    const Case cases[] = {
        // Every configured server by its origin, scheme, host and port: the path does not matter.
        {"http://cms.example.cn/webapi/x", "http://cms.example.cn/webapi/x?Token=tok"},
        {"http://cms.example.cn:80/other", "http://cms.example.cn:80/other?Token=tok"},
        {"http://api.example.cn:8081/other", "http://api.example.cn:8081/other?Token=tok"},
        {"http://CMS.Example.CN/p", "http://CMS.Example.CN/p?Token=tok"},
        {"http://vote.example.cn/v", "http://vote.example.cn/v?Token=tok"},
        {"https://ui.example.cn/p#top", "https://ui.example.cn/p?Token=tok#top"},
        {"https://ui.example.cn/Article/1?a=1", "https://ui.example.cn/Article/1?a=1&Token=tok"},
        // Another port of an outlet host may be another program's.
        {"http://vote.example.cn:9000/v", "http://vote.example.cn:9000/v"},
        {"http://api.example.cn/other", "http://api.example.cn/other"},
        {"https://ui.example.cn:8443/p", "https://ui.example.cn:8443/p"},
        // Another scheme is another origin: https where the server is http, and
        // http, in clear, where it is https.
        {"https://vote.example.cn/v", "https://vote.example.cn/v"},
        {"https://cms.example.cn/p", "https://cms.example.cn/p"},
        {"http://ui.example.cn/Article/1?a=1", "http://ui.example.cn/Article/1?a=1"},
        {"http://ui.example.cn/p#top", "http://ui.example.cn/p#top"},
        // A host served two ways takes each of its origins; a host named
        // without a scheme stands for itself on http's and https's own ports.
        {"http://api.example.cn:8081/p", "http://api.example.cn:8081/p?Token=tok"},
        {"https://api.example.cn/p", "https://api.example.cn/p?Token=tok"},
        {"http://bridge.example.cn/", "http://bridge.example.cn/?Token=tok"},
        {"https://bridge.example.cn/", "https://bridge.example.cn/?Token=tok"},
        {"http://bridge.example.cn:8080/", "http://bridge.example.cn:8080/"},
        // The web shop is another company's, its subdomains too.
        {"https://shop.example.cn/goods?id=3", "https://shop.example.cn/goods?id=3"},
        {"http://shop.example.cn/goods?id=3", "http://shop.example.cn/goods?id=3"},
        {"https://m.shop.example.cn/home", "https://m.shop.example.cn/home"},
        // Anything else loads as it is, a user part even before an outlet host.
        {"http://user@ui.example.cn/p", "http://user@ui.example.cn/p"},
        {"http://ui.example.cn\\@evil.cn/p", "http://ui.example.cn\\@evil.cn/p"},
        {"http://evil.cn/?next=http://ui.example.cn/", "http://evil.cn/?next=http://ui.example.cn/"},
        {"http://ui.example.cn.evil.cn/p", "http://ui.example.cn.evil.cn/p"},
        // Hosts that end with an outlet host, and a sub-host of one: the settings name only the host itself.
        {"http://evilcms.example.cn/p", "http://evilcms.example.cn/p"},
        {"https://xui.example.cn/p", "https://xui.example.cn/p"},
        {"http://m.cms.example.cn/webapi/x", "http://m.cms.example.cn/webapi/x"},
        {"http://www.bridge.example.cn/", "http://www.bridge.example.cn/"},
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
    EXPECT_EQ(SessionTokenUrl::appendingToken("https://ui.example.cn/p"), "https://ui.example.cn/p?Token=");

    platform::Settings::setOverrides({{"CmsUiBaseUrl", "http://pages.example.cn/ui/"}});
    EXPECT_FALSE(SessionTokenUrl::isOutletPage("https://ui.example.cn/p"));
    EXPECT_TRUE(SessionTokenUrl::isOutletPage("http://pages.example.cn/p"));
}

TEST_F(SessionTokenUrlTest, WhatShowsOfAnAddressLeavesEveryTokenOut)
{
    struct Case {
        const char* url;
        const char* shown;
    };
    const Case cases[] = {
        {"https://ui.example.cn/p?Id=7&Token=tok", "https://ui.example.cn/p?Id=7"},
        {"https://ui.example.cn/p?Token=old&Id=7&Token=a%26b#top", "https://ui.example.cn/p?Id=7#top"},
        {"http://elsewhere.cn/p?MyToken=1&Tokens=2", "http://elsewhere.cn/p?MyToken=1&Tokens=2"},
        {"no address", "no address"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(SessionTokenUrl::withoutTokens(c.url), c.shown);
    }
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
        // "localhost" reaches the outlet's server too, but its server there is
        // https, so plain http there is another origin and gets no token.
        platform::Settings::setOverrides({
            {"CmsUiBaseUrl", "http://127.0.0.1:" + port + "/ui/"},
            {"CmsApiBaseUrl", "https://localhost:" + port + "/api/"},
            {"WebBridgeHost", "localhost"},
            {"MallShopHomeUrl", "http://127.0.0.2:" + port + "/shop/"},
        });
        CommonInstance::reset();
        CommonInstance::instance().userBean.loginToken = "tok";
        SessionTokenUrl::guardRedirects();
    }

    // The address with "P" standing for the servers' port.
    std::string withPort(std::string url) const
    {
        for (auto at = url.find(":P"); at != std::string::npos; at = url.find(":P", at + 1))
            url.replace(at + 1, 1, port);
        return url;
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
        {"http://LOCALHOST:P/p", Outlet, false},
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
        // The web shop's host is not the outlet's.
        {"http://127.0.0.2:P/shop/home", Other, false},
        {"http://[::ffff:127.0.0.2]:P/p", Other, false},
        {"http://[::ffff:127.0.0.1]:P/p", Outlet, false},
        {"http://127.0.0.1.127.0.0.2:P/p", Nowhere, false},
        // The loader resolves the name with its trailing dot, as another name.
        {"http://localhost.:P/p", Nowhere, false},
    };
    for (const auto& c : cases) {
        const std::string url = withPort(c.url);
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

TEST_F(SessionTokenReachTest, ARedirectOffTheOutletIsFollowedWithoutTheToken)
{
    enum Reach { Outlet, Other };
    struct Case {
        const char* location; // where the outlet's page sends the request, its query kept
        Reach reach;
        const char* path;
        bool token;
    };
    const Case cases[] = {
        {"/landing?a=1", Outlet, "/landing", true},
        {"http://127.0.0.1:P/landing?a=1", Outlet, "/landing", true},
        {"http://127.0.0.2:P/landing?a=1", Other, "/landing", false},
        {"http://127.0.0.2:P/shop/landing?a=1", Other, "/shop/landing", false},
        // The outlet's own host, but plain http where its server is https.
        {"http://localhost:P/landing?a=1", Outlet, "/landing", false},
        // A server that writes the token into the new address itself.
        {"http://127.0.0.2:P/landing?a=1&Token=tok", Other, "/landing", false},
        {"http://127.0.0.1:P\\@127.0.0.2:P/landing?a=1", Other, "/landing", false},
    };
    for (const auto& c : cases) {
        const std::string location = withPort(c.location);
        SCOPED_TRACE(location);
        outlet.clearRequests();
        other.clearRequests();
        const auto otherMark = markRequests(other);
        outlet.redirect("/moved", location, 302, true);

        const std::string page = "http://127.0.0.1:" + port + "/moved?a=1";
        auto request = platform::FormRequest::create(SessionTokenUrl::appendingToken(page));
        request->setTimeOutSeconds(5);
        request->startSynchronous();

        auto asked = outlet.requestsTo("/moved");
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].queryValue("Token"), "tok");
        auto landed = (c.reach == Outlet ? outlet : other).requestsTo(c.path);
        ASSERT_EQ(landed.size(), 1u);
        EXPECT_EQ(landed[0].queryValue("a"), "1");
        EXPECT_EQ(landed[0].queryValue("Token"), c.token ? std::optional<std::string>("tok") : std::nullopt);
        if (c.reach == Other) {
            EXPECT_EQ(other.requests().size(), 1u);
        } else {
            EXPECT_TRUE(receivedNothing(other, otherMark));
        }
        // The reply tells where it came from, and that address holds no token either.
        auto effective = platform::Url::parse(request->effectiveUrl());
        ASSERT_TRUE(effective);
        EXPECT_EQ(effective->path(), c.path);
        EXPECT_EQ(effective->query().find("Token") != std::string::npos, c.token);
    }
}

TEST_F(SessionTokenReachTest, ARequestWithABodyIsRedirectedToAnotherHostOnlyWithoutItsBody)
{
    platform::testing::TempHome home;
    platform::UserDefaults::standard().setString("UUID", "DEVICE-1");
    platform::Settings::setOverrides({{"CmsApiBaseUrl", withPort("http://127.0.0.1:P/api/")},
                                      {"CmsWebApiBaseUrl", withPort("http://127.0.0.1:P/webapi/")}});
    using Pairs = devserver::RecordedRequest::Pairs;
    const std::string digest = StringUtils::md5("quelmora1");
    struct Sender {
        const char* name;
        const char* path;
        std::function<std::shared_ptr<platform::FormRequest>()> make;
        Pairs fields;
        std::size_t files;
    };
    const std::vector<Sender> senders = {
        {"login", "/api/Auth/CheckUserPWD", [&] { return LoginRequest::make("13800138000", digest); },
         {{"Uid", "13800138000"}, {"Pwd", digest}, {"DeviceKey", "DEVICE-1"}, {"NewsPaperGroupId", "1"}}, 0},
        {"form with the token", "/webapi/Comment/Add",
         [] {
             auto request = ConnectionManager::getFormDataRequest(platform::Settings::value("CmsWebApiBaseUrl") +
                                                                  "Comment/Add");
             request->setRequestMethod("POST");
             for (auto [key, value] : {std::pair{"Token", "tok"}, {"UserIdx", "42"}, {"DeviceKey", "DEVICE-1"}})
                 request->addPostValue(key, value);
             return request;
         },
         {{"Token", "tok"}, {"UserIdx", "42"}, {"DeviceKey", "DEVICE-1"}}, 0},
        {"upload", "/api/User/UploadUserAvatar",
         [] {
             auto request = ConnectionManager::getFormDataRequest(
                 platform::Settings::value("CmsApiBaseUrl") + "User/UploadUserAvatar", {{"Token", "tok"}});
             request->setRequestMethod("POST");
             request->addPostValue("UserIdx", "42");
             request->addData({'P', 'N', 'G'}, "avatar.png", "image/png", "File");
             return request;
         },
         {{"UserIdx", "42"}}, 1},
    };
    enum Landing { OutletBody, OtherWithoutBody, Refused };
    struct Case {
        int status;
        const char* location; // "P" stands for the servers' port
        Landing landing;
    };
    const Case cases[] = {
        {307, "http://127.0.0.2:P/landing", Refused},
        {308, "http://127.0.0.2:P/landing", Refused},
        // The outlet's own host by another name is another origin too.
        {307, "http://localhost:P/landing", Refused},
        {302, "http://127.0.0.2:P/landing", OtherWithoutBody},
        {303, "http://127.0.0.2:P/landing", OtherWithoutBody},
        {307, "/landing", OutletBody},
        {308, "http://127.0.0.1:P/landing", OutletBody},
    };
    for (const auto& sender : senders) {
        for (const auto& c : cases) {
            const std::string location = withPort(c.location);
            SCOPED_TRACE(std::string(sender.name) + " " + std::to_string(c.status) + " " + location);
            outlet.clearRequests();
            other.clearRequests();
            const auto otherMark = markRequests(other);
            outlet.redirect(sender.path, location, c.status, true);
            auto request = sender.make();
            request->setTimeOutSeconds(5);
            bool failed = false;
            request->onFailed = [&failed](platform::FormRequest&) { failed = true; };
            request->startSynchronous();

            auto asked = outlet.requestsTo(sender.path);
            ASSERT_EQ(asked.size(), 1u);
            EXPECT_EQ(asked[0].formFields, sender.fields);
            EXPECT_EQ(failed, c.landing == Refused);
            if (c.landing == Refused) {
                EXPECT_EQ(request->error().code, platform::RequestError::kOtherFailure);
                EXPECT_EQ(outlet.requests().size(), 1u);
                EXPECT_TRUE(receivedNothing(other, otherMark));
                continue;
            }
            auto landed = (c.landing == OutletBody ? outlet : other).requestsTo("/landing");
            ASSERT_EQ(landed.size(), 1u);
            if (c.landing == OutletBody) {
                EXPECT_EQ(landed[0].method, "POST");
                EXPECT_EQ(landed[0].formFields, sender.fields);
                EXPECT_EQ(landed[0].files.size(), sender.files);
            } else {
                EXPECT_EQ(landed[0].method, "GET");
                EXPECT_TRUE(landed[0].body.empty());
                EXPECT_FALSE(landed[0].queryValue("Token"));
            }
        }
    }
}
