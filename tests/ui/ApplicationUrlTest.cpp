/*
 * Checks which URLs canOpenURL accepts: a URL opens only if its scheme is http or one of those
 * installed with setInstalledSchemes, and its text is well formed. It also checks that openedURLs
 * lists every URL handed to openURL, in call order, whether or not the open succeeded.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/ui/Application.h"

using namespace platform;

TEST(ApplicationUrlTest, OnlyValidUrlsOfInstalledSchemesOpen)
{
    auto& app = Application::shared();
    app.setInstalledSchemes({"weixin", "mqq", "baidumap"});
    // Scheme case does not matter, so WEIXIN matches weixin. Any one of these refuses a URL that
    // is otherwise fine: a raw space, '|', quote or non-ASCII character, a second '#', or a '%'
    // not followed by two hex digits.
    const std::pair<const char*, bool> cases[] = {
        {"weixin://", true},
        {"mqq://", true},
        {"WEIXIN://x", true},
        {"http://h/a?b=c&d=%E5%AE%81#top", true},
        {"tel:13800000000", false},
        {"baidumap://map/direction?origin=latlng:29.8,121.5|name:here", false},
        {"baidumap://map/direction?destination=name:%E5%AE%81%E6%B3%A2", true},
        {"baidumap://map/direction?destination=name:宁波", false},
        {"http://h/a b", false},
        {"http://h/a%2", false},
        {"http://h/a%zz", false},
        {"http://h/#a#b", false},
        {"http://h/\"quoted\"", false},
        {"", false},
        {"no scheme", false},
    };
    for (const auto& [url, opens] : cases)
        EXPECT_EQ(app.canOpenURL(url), opens) << url;
    EXPECT_FALSE(app.openURL("http://h/a b"));
    EXPECT_TRUE(app.openURL("mqq://"));
    EXPECT_EQ(app.openedURLs(), (std::vector<std::string>{"http://h/a b", "mqq://"}));
}
