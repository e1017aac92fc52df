/*
 * Checks HtmlDigest, which turns markup and a base address into a WebPage holding a title, first
 * image, visible text, links and body height. Also checks WebPages, a store of such pages keyed by
 * address. Link resolution is tested against a base that has a path, a query and a fragment.
 * Digesting is tested on well-formed markup, on body styles, and on broken fragments that must
 * still give what can be read.
 */
#include <gtest/gtest.h>

#include <optional>

#include <string>
#include <vector>

#include "platform/ui/HtmlDigest.h"
#include "platform/ui/WebPages.h"

using namespace platform;

TEST(HtmlDigestTest, ResolvesLinksAsABrowserDoes)
{
    const std::string base = "http://127.0.0.1:8080/Article/ArticleRead/12?Token=t#top";
    // Worked cases: "b.png" replaces the last path segment "12". "../up/./c.png" climbs to
    // /Article/ and drops the "./". Surplus ".." segments stop at the root. "?page=2" keeps the
    // path, replaces the query and drops the fragment. "#comments" keeps the query. An empty
    // reference keeps everything but the fragment.
    const std::pair<const char*, const char*> cases[] = {
        {"http://other/x", "http://other/x"},
        {"quelmora://host/Map?lng=1", "quelmora://host/Map?lng=1"},
        {"//cdn.example/a.png", "http://cdn.example/a.png"},
        {"/img/a.png", "http://127.0.0.1:8080/img/a.png"},
        {"b.png", "http://127.0.0.1:8080/Article/ArticleRead/b.png"},
        {"../up/./c.png?v=1", "http://127.0.0.1:8080/Article/up/c.png?v=1"},
        {"../../../../d", "http://127.0.0.1:8080/d"},
        {"?page=2", "http://127.0.0.1:8080/Article/ArticleRead/12?page=2"},
        {"#comments", "http://127.0.0.1:8080/Article/ArticleRead/12?Token=t#comments"},
        {"", "http://127.0.0.1:8080/Article/ArticleRead/12?Token=t"},
    };
    for (const auto& [reference, expected] : cases)
        EXPECT_EQ(HtmlDigest::resolve(base, reference), expected) << reference;
    // A base with no path gets a "/" before the reference. A base with no host, such as
    // about:blank, leaves the reference as it stands.
    EXPECT_EQ(HtmlDigest::resolve("http://h", "a"), "http://h/a");
    EXPECT_EQ(HtmlDigest::resolve("about:blank", "a.png"), "a.png");
}

TEST(HtmlDigestTest, ReadsTitleFirstImageTextAndLinks)
{
    // The markup mixes content that must not count as text (style, script, and a commented-out
    // img) with unquoted and uppercase attributes, entities, and a relative image resolved against
    // the news/ directory.
    const char* html = R"html(<!DOCTYPE html><html><head><title> 宁波 &amp; 新闻
        </title><style>p { color: red }</style><script>var x = "<p>not text</p>";</script></head>
        <body><!-- <img src="hidden.png"> --><h1>标题</h1><p>第一段 <b>粗</b>体&nbsp;文字</p>
        <IMG SRC=pics/one.jpg alt=x><img src="two.jpg">
        <p>Tom &lt;3 Jerry &#x4E2D;&#25991;</p><a href="/Article/ArticleRead/7?a=1&amp;b=2">next</a>
        <a href="javascript:void(0)">js</a><a href="#top">top</a><a href='quelmora://host/CheckLogin'>login</a>
        <table><tr><td>a</td><td>b</td></tr></table></body></html>)html";
    WebPage page = HtmlDigest::digest(html, "http://127.0.0.1:8080/news/index.html");
    EXPECT_EQ(page.title, "宁波 & 新闻");
    EXPECT_EQ(page.firstImage, "http://127.0.0.1:8080/news/pics/one.jpg");
    // Headings, paragraphs and the table row each start a new line. Inline tags vanish and the
    // non-breaking space comes out as an ordinary space. Adjacent anchors join with no separator,
    // and table cells are separated by a space.
    EXPECT_EQ(page.innerText, "标题\n第一段 粗体 文字\nTom <3 Jerry 中文\nnext jstoplogin\na b");
    // The javascript: and #top anchors give no link. The encoded ampersand in the first href is
    // decoded before it is resolved.
    EXPECT_EQ(page.links, (std::vector<std::string>{"http://127.0.0.1:8080/Article/ArticleRead/7?a=1&b=2",
                                                    "quelmora://host/CheckLogin"}));
}

TEST(HtmlDigestTest, ABodyStyledWithAHeightInPixelsHasThatHeight)
{
    struct Case {
        const char* html;
        std::optional<double> height;
    };
    // Only a pixel height on the body itself sets offsetHeight, whatever the letter case. A
    // line-height, a percentage, no style at all, or a height on another element leaves it empty.
    const Case cases[] = {
        {"<body style=\"margin:0; height: 480px\">x</body>", 480},
        {"<BODY STYLE='HEIGHT:120.5PX'>x</BODY>", 120.5},
        {"<body style=\"line-height: 20px\">x</body>", std::nullopt},
        {"<body style=\"height: 50%\">x</body>", std::nullopt},
        {"<body>x</body>", std::nullopt},
        {"<p style=\"height: 90px\">x</p>", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HtmlDigest::digest(c.html, "http://h/").offsetHeight, c.height) << c.html;
}

TEST(HtmlDigestTest, BrokenMarkupGivesWhatCanBeRead)
{
    // Each input is cut off mid-tag, mid-attribute or mid-comment, or holds out-of-range character
    // references. Of these, the loop asks only that at most one link comes out.
    const char* inputs[] = {"", "plain text only", "<title>never closed", "<a href='unterminated",
                            "<img src=", "&#99999999999; &#xD800; &bogus; &", "<script>", "<<<>>>", "<!-- open"};
    for (const char* html : inputs) {
        WebPage page = HtmlDigest::digest(html, "http://h/p");
        EXPECT_TRUE(page.links.size() <= 1) << html;
    }
    EXPECT_EQ(HtmlDigest::digest("plain text only", "http://h/").innerText, "plain text only");
    EXPECT_EQ(HtmlDigest::digest("<p>1 < 2 and 3 > 2</p>", "http://h/").innerText, "1 < 2 and 3 > 2");
    EXPECT_EQ(HtmlDigest::digest("<title>never closed", "http://h/").title, "never closed");
    // A numeric reference beyond the Unicode range becomes U+FFFD, which is the three UTF-8 bytes
    // shown.
    EXPECT_EQ(HtmlDigest::digest("&#9999999;x", "http://h/").innerText, "\xEF\xBF\xBDx");
}

TEST(WebPagesTest, APageSetForAnAddressServesItWithAnyQuery)
{
    WebPage page;
    page.title = "set";
    WebPages::set("http://h/a", page);
    // A page stored without a query also answers lookups that add a query or fragment, but not a
    // longer path. A page stored under the exact query wins for that address.
    EXPECT_EQ(WebPages::find("http://h/a?Token=x")->title, "set");
    EXPECT_EQ(WebPages::find("http://h/a#x")->title, "set");
    EXPECT_FALSE(WebPages::find("http://h/ab"));
    page.title = "exact";
    WebPages::set("http://h/a?Token=x", page);
    EXPECT_EQ(WebPages::find("http://h/a?Token=x")->title, "exact");
    // The store is reached through static calls, so clearing it keeps these pages out of later
    // tests.
    WebPages::clear();
    EXPECT_FALSE(WebPages::find("http://h/a"));
}
