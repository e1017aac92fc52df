/*
 * Tests for platform::Url. They check how an address splits into scheme, host, port, user info,
 * path, query and fragment, which texts are refused, and how query items are added or taken out
 * with their values percent-encoded.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/net/Url.h"

using platform::Url;

TEST(UrlTest, ReadsTheAddressAsTheHttpClientDoes)
{
    struct Case {
        const char* text;
        const char* scheme;
        const char* host;
        int port;
        bool userInfo;
        const char* path;
        const char* query;
        const char* fragment;
    };
    const Case cases[] = {
        {"http://a.cn/p?x=1#f", "http", "a.cn", 80, false, "/p", "x=1", "f"},
        // A browser ends the host at "\"; the client reads a user part up to "@".
        {"http://a.cn\\@b.cn/p", "http", "b.cn", 80, true, "/p", "", ""},
        {"http://@b.cn/", "http", "b.cn", 80, true, "/", "", ""},
        {"HTTPS://UI.Example.CN.:8443", "https", "ui.example.cn.", 8443, false, "/", "", ""},
        {"http://[::1]:81/p", "http", "[::1]", 81, false, "/p", "", ""},
        {"http://0x7f.1/", "http", "127.0.0.1", 80, false, "/", "", ""},
        {"http://a.cn#@b.cn/?x", "http", "a.cn", 80, false, "/", "", "@b.cn/?x"},
        {"http://a.cn?@b.cn/", "http", "a.cn", 80, false, "/", "@b.cn/", ""},
        {"quelmora://bridge/CheckLogin", "quelmora", "bridge", 0, false, "/CheckLogin", "", ""},
    };
    for (const auto& c : cases) {
        // Names the failing address in each assertion's report.
        SCOPED_TRACE(c.text);
        auto url = Url::parse(c.text);
        ASSERT_TRUE(url);
        EXPECT_EQ(url->scheme(), c.scheme);
        EXPECT_EQ(url->host(), c.host);
        EXPECT_EQ(url->port(), c.port);
        EXPECT_EQ(url->hasUserInfo(), c.userInfo);
        EXPECT_EQ(url->path(), c.path);
        EXPECT_EQ(url->query(), c.query);
        EXPECT_EQ(url->fragment(), c.fragment);
    }
}

TEST(UrlTest, RefusesWhatIsNotAnAbsoluteAddress)
{
    // Refused: no scheme, a backslash in the host with no "@" after it, a space in the path, a
    // port above 65535, and any percent escape in the host, valid or not.
    for (const char* text : {"", "a.cn/p", "/p", "http://a.cn\\p", "http://a%40b.cn/", "http://a.cn/a b",
                             "http://a.cn:99999/", "http://a%zz.cn/", "http://a%25b.cn/", "http://a%7fb.cn/",
                             "http://a%09b.cn/", "http://%38/", "http://%30x7f.1/"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(Url::parse(text));
    }
    // A NUL would end the address early for the client but not for the caller.
    EXPECT_FALSE(Url::parse(std::string_view("http://a.cn/\0@b.cn", 18)));
}

TEST(UrlTest, AddsAQueryValueBeforeTheFragment)
{
    struct Case {
        const char* text;
        const char* value;
        const char* expected;
    };
    // The item goes at the end of the query, joined by "&" if one exists, and before the "#". A
    // "?" inside the fragment is not a query. The value's "&", "=" and "#" are encoded in
    // lowercase hex, and the host keeps its case in text().
    const Case cases[] = {
        {"http://a.cn/p", "t", "http://a.cn/p?Token=t"},
        {"http://a.cn/p?x=1", "t", "http://a.cn/p?x=1&Token=t"},
        {"http://a.cn/p#f", "t", "http://a.cn/p?Token=t#f"},
        {"http://a.cn/p?x=1#f?y=2", "t", "http://a.cn/p?x=1&Token=t#f?y=2"},
        {"http://A.cn/p", "5&x=9#=", "http://A.cn/p?Token=5%26x%3d9%23%3d"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto url = Url::parse(c.text);
        ASSERT_TRUE(url);
        EXPECT_EQ(url->withQueryItem("Token", c.value).text(), c.expected);
    }
}

TEST(UrlTest, TakesOutTheQueryItemsOfANameAndValue)
{
    struct Case {
        const char* text;
        const char* expected;
    };
    // Items named Token whose value reads "5&x=9" go; every other item stays as it stands.
    const Case cases[] = {
        {"http://a.cn/p?x=1&Token=5%26x%3d9&y=2", "http://a.cn/p?x=1&y=2"},
        {"http://a.cn/p?Token=5%26x%3D9", "http://a.cn/p"},
        {"http://a.cn/p?Token=5%26x%3d9&Token=5%26x%3d9#f", "http://a.cn/p#f"},
        {"http://a.cn/p?Token=other&Token=5%26x%3d9&b=%20", "http://a.cn/p?Token=other&b=%20"},
        {"http://a.cn/p?token=5%26x%3d9&XToken=5%26x%3d9&Token=5", "http://a.cn/p?token=5%26x%3d9&XToken=5%26x%3d9&Token=5"},
        {"http://a.cn/p#Token=5%26x%3d9", "http://a.cn/p#Token=5%26x%3d9"},
    };
    // Values are compared decoded, so %3D and %3d both match. The name must match exactly,
    // including case. Taking out the last item drops the "?", the fragment is never searched, and
    // the remaining items keep their original encoding, such as "%20".
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto url = Url::parse(c.text);
        ASSERT_TRUE(url);
        EXPECT_EQ(url->withoutQueryItem("Token", "5&x=9").text(), c.expected);
    }
}
