/*
 * Tests the static helpers of the web shop client and the analytics client. The web shop tests
 * cover reading bridge links and their share data, building the login script, and the preset
 * answers for registration and logout. The analytics test checks that every call is logged in
 * order. Calls are recorded in the shared client event log, whose lines and arguments the tests
 * read back. Preset answers reach their callbacks only when the main run loop is drained.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/clients/AnalyticsClient.h"
#include "platform/clients/ClientEvents.h"
#include "platform/clients/WebShopClient.h"
#include "platform/foundation/RunLoop.h"

using namespace platform;

TEST(WebShopClientTest, BridgeLinksGiveTheirEventsAndShareData)
{
    const std::pair<const char*, std::optional<std::string>> links[] = {
        {"webshop://check_login", "check_login"},
        {"webshop://wx_pay?order=1", "wx_pay"},
        {"webshop://share_data?data=%7B%7D", "share_data"},
        {"webshop://", std::nullopt},
        {"http://shop.example/webshop://check_login", std::nullopt},
        {"quelmora://host/Map", std::nullopt},
    };
    for (const auto& [url, event] : links)
        EXPECT_EQ(WebShopClient::eventOf(url), event) << url;

    // The data parameter is percent-encoded JSON, and its fields come back decoded, including
    // non-ASCII text and a link with slashes.
    auto data = WebShopClient::shareData(
        "webshop://share_data?data=%7B%22title%22%3A%22%E5%A5%BD%22%2C%22link%22%3A%22http%3A%2F%2Fs%2F1%22%7D");
    EXPECT_EQ(data["title"], "好");
    EXPECT_EQ(data["link"], "http://s/1");
    // Each of these is missing, malformed or not a JSON object, and each yields an empty object
    // rather than an error.
    for (const char* bad : {"webshop://share_data", "webshop://share_data?data=%7Bbroken", "webshop://share_data?data=%5B1%5D",
                            "webshop://share_data?data=%G0"})
        EXPECT_EQ(WebShopClient::shareData(bad), nlohmann::json::object()) << bad;
}

TEST(WebShopClientTest, LoginScriptCarriesTheUserAsDataNotAsCode)
{
    // The user name holds quotes and parentheses that would end a string and a call if pasted into
    // the script as text.
    WebShopUser user{"7", "O'Brien\"); alert(1); (\"", "nick", "1", "", "138"};
    std::string script = WebShopClient::loginScript(user);
    auto open = script.find('{');
    auto close = script.rfind('}');
    ASSERT_NE(open, std::string::npos);
    // Everything from the first brace to the last must parse as one JSON object whose userName is
    // the raw name. Only ");" may follow it, so the user is passed as a single literal argument.
    auto parsed = nlohmann::json::parse(script.substr(open, close - open + 1));
    EXPECT_EQ(parsed["userName"], user.userName);
    EXPECT_EQ(script.substr(close + 1), ");");
}

TEST(WebShopClientTest, RegistrationAndLogoutAnswerOnTheMainQueueAsSet)
{
    std::optional<bool> registrationError, loggedOut;
    // Configuration, registration and logout are logged, but the two answer setters are not, which
    // is why three lines are expected below.
    WebShopClient::configure({"ua", "", "app", "secret", "", true, true});
    WebShopClient::setRegistrationAnswer(true, "refused");
    WebShopClient::setLogoutAnswer(false);
    WebShopClient::registerUser({"7", "Li", "Li", "1", "", "138"},
                                [&](const std::string&, bool error) { registrationError = error; });
    WebShopClient::logout([&](bool success) { loggedOut = success; });
    // Nothing has arrived before the drain, because both answers are queued on the main loop.
    EXPECT_FALSE(registrationError);
    RunLoop::main().drain();
    EXPECT_EQ(registrationError, true);
    EXPECT_EQ(loggedOut, false);

    auto lines = ClientEvents::shared().lines();
    // This counts every logged line of every client, so the log must hold nothing from before this
    // test.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].rfind("webshop.configure {", 0), 0u);
    EXPECT_EQ(ClientEvents::shared().of("webshop")[1].args["userId"], "7");
    EXPECT_EQ(lines[2], "webshop.logout");
}

TEST(AnalyticsClientTest, EveryCallIsRecordedInOrder)
{
    AnalyticsClient::start("key");
    AnalyticsClient::beginPage("霁川NewsDetaViewController");
    AnalyticsClient::event("ArticleRead", {{"ArticleRead", "42"}}, true);
    AnalyticsClient::endPage("霁川NewsDetaViewController");
    AnalyticsClient::signIn("7");
    AnalyticsClient::signOff("7");
    auto events = ClientEvents::shared().of("analytics");
    ASSERT_EQ(events.size(), 6u);
    // A line is the client and call joined by a dot, then the arguments as a JSON object. The keys
    // come in sorted order, so "attributes" precedes "name" and "sendNow".
    EXPECT_EQ(events[2].line(), R"(analytics.event {"attributes":{"ArticleRead":"42"},"name":"ArticleRead","sendNow":true})");
    EXPECT_EQ(events[4].args["userId"], "7");
    // The sixth event is signOff, and it carries only the user id.
    EXPECT_EQ(events[5].line(), R"(analytics.signOff {"userId":"7"})");
}
