/*
 * Exercises WebView against pages registered in WebPages and against a local test server, with a
 * Recorder delegate that logs each navigation question and load callback as text. The fixture's
 * take() drains the main run loop before collecting the log, because the delegate's
 * shouldStartLoad question is asked at once while start, finish and fail arrive through that
 * queue. The tests cover history navigation, scripts answered from page fields, HTML read from
 * server replies and redirects, loads silenced by a newer load or by the view's destruction, and
 * rendering compared pixel by pixel between views of different size or offset.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/foundation/RunLoop.h"
#include "platform/graphics/Image.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ViewRenderer.h"
#include "platform/ui/WebPages.h"
#include "platform/ui/WebView.h"
#include "tests/server/ServerArrivals.h"
#include "tests/server/ServerTest.h"
#include "platform/testing/Wait.h"

using namespace platform;
using platform::testing::waitFor;
using platform::testing::waitForRequests;

namespace {

// Records what the web view asks and tells; refuses every link whose address holds "refuse".
struct Recorder : WebViewDelegate {
    // Entries are kept in call order as "ask <type number> <url>", "start", "finish <title>" or
    // "fail <error>", so a test can compare a whole sequence at once.
    std::vector<std::string> heard;
    bool shouldStartLoad(WebView&, const std::string& url, WebNavigationType type) override
    {
        heard.push_back("ask " + std::to_string(static_cast<int>(type)) + " " + url);
        // "refuse" anywhere in the url, path or query, gives false; the tests expect a refused
        // load to log the question and nothing else.
        return url.find("refuse") == std::string::npos;
    }
    void didStartLoad(WebView&) override { heard.push_back("start"); }
    void didFinishLoad(WebView& view) override { heard.push_back("finish " + view.page().title); }
    void didFailLoad(WebView&, const std::string& error) override { heard.push_back("fail " + error); }
};

// Only the title is set; "finish" entries report it, which tells the tests which page finished.
WebPage pageTitled(const std::string& title)
{
    WebPage page;
    page.title = title;
    return page;
}

struct WebViewFixture {
    // Shared ownership lets the last test drop the view and confirm through a weak_ptr that no
    // other owner keeps it alive.
    std::shared_ptr<WebView> view = std::make_shared<WebView>(Rect{0, 0, 375, 667});
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
    // The fixture keeps its own pointer to the recorder, so the log stays readable whatever the
    // view holds.
    WebViewFixture() { view->setDelegate(recorder); }
    std::vector<std::string> take()
    {
        // Draining first delivers every queued delegate call; exchange then empties the log, so
        // each take() returns only the calls since the previous take().
        RunLoop::main().drain();
        return std::exchange(recorder->heard, {});
    }
};

using Heard = std::vector<std::string>;
using platform::testing::markRequests;
using platform::testing::receivedNothing;

} // namespace

TEST(WebViewTest, EveryLoadIsPutToTheDelegateWithItsNavigationType)
{
    WebPages::set("http://h/a", pageTitled("A"));
    WebPages::set("http://h/b", pageTitled("B"));
    WebViewFixture f;

    // loadRequest asks with type 5; the expectations below show a tapped link asking with 0, back
    // and forward with 2, and reload with 3.
    f.view->loadRequest("http://h/a?Token=t");
    EXPECT_TRUE(f.view->isLoading());
    EXPECT_EQ(f.recorder->heard, (Heard{"ask 5 http://h/a?Token=t"})) << "the rest comes on the main queue";
    EXPECT_EQ(f.take(), (Heard{"ask 5 http://h/a?Token=t", "start", "finish A"}));
    EXPECT_FALSE(f.view->isLoading());

    EXPECT_FALSE(f.view->tapLink("/refuse/this"));
    EXPECT_EQ(f.take(), (Heard{"ask 0 http://h/refuse/this"}));
    EXPECT_EQ(f.view->url(), "http://h/a?Token=t");
    EXPECT_FALSE(f.view->canGoBack());

    EXPECT_TRUE(f.view->tapLink("b"));
    EXPECT_EQ(f.take(), (Heard{"ask 0 http://h/b", "start", "finish B"}));
    ASSERT_TRUE(f.view->canGoBack());
    f.view->goBack();
    EXPECT_EQ(f.take(), (Heard{"ask 2 http://h/a?Token=t", "start", "finish A"}));
    EXPECT_TRUE(f.view->canGoForward());
    // Reload asks about the current entry, A, and keeps B as the forward entry, which goForward
    // then reaches.
    f.view->reload();
    EXPECT_EQ(f.take(), (Heard{"ask 3 http://h/a?Token=t", "start", "finish A"}));
    f.view->goForward();
    EXPECT_EQ(f.take(), (Heard{"ask 2 http://h/b", "start", "finish B"}));

    // An inline string is asked about under its base url, and its title is read from the markup.
    f.view->loadHTMLString("<title>Inline</title><p>x</p>", "http://h/inline");
    EXPECT_EQ(f.take(), (Heard{"ask 5 http://h/inline", "start", "finish Inline"}));
    // An unsupported scheme still passes the delegate question and reports start before it fails.
    f.view->loadRequest("quelmora://host/CheckLogin");
    EXPECT_EQ(f.take(), (Heard{"ask 5 quelmora://host/CheckLogin", "start", "fail unsupported URL"}));
    // The page shown stays, with its place in the history.
    EXPECT_EQ(f.view->url(), "http://h/inline");
    EXPECT_TRUE(f.view->canGoBack());
    EXPECT_FALSE(f.view->canGoForward());
}

TEST(WebViewTest, ScriptsAreAnsweredFromThePageAndRecorded)
{
    WebPage page = pageTitled("标题");
    page.firstImage = "http://h/1.jpg";
    page.innerText = "正文";
    page.offsetHeight = 1234;
    page.functionAnswers["fontZoom"] = "ok";
    // This exact-script answer overrides the title; the spaced, semicolon-ended script below still
    // matches it.
    page.scriptAnswers["document.title"] = "set by the harness";
    WebPages::set("http://h/a", page);
    WebViewFixture f;
    EXPECT_EQ(f.view->evaluateScript("document.title"), "") << "no page yet";
    f.view->loadRequest("http://h/a");
    f.take();

    // Each script with its expected answer: surrounding spaces and a trailing semicolon are
    // tolerated, known DOM reads return page fields, a function call is answered from
    // functionAnswers by its name, and an unknown script gives an empty string.
    const std::pair<const char*, const char*> scripts[] = {
        {" document.title; ", "set by the harness"},
        {"var images = document.getElementsByTagName('img');images[0].src.toString();", "http://h/1.jpg"},
        {"document.body.innerText", "正文"},
        {"document.body.offsetHeight;", "1234"},
        {"fontZoom(1.200000);", "ok"},
        {"SetConfig(\"name\",\"token\",\"device\")", ""},
        {"document.body.style.webkitTouchCallout='none';", ""},
    };
    for (const auto& [script, answer] : scripts)
        EXPECT_EQ(f.view->evaluateScript(script), answer) << script;
    // Eight are recorded: the call made before any page, plus the seven above, so fontZoom sits at
    // index 5.
    ASSERT_EQ(f.view->evaluatedScripts().size(), 8u);
    EXPECT_EQ(f.view->evaluatedScripts()[5], "fontZoom(1.200000);");
    // The page's offsetHeight becomes the scroll view's content height.
    EXPECT_DOUBLE_EQ(f.view->scrollView()->contentSize().height, 1234);

    page.failure = "offline";
    WebPages::set("http://h/a", page);
    f.view->reload();
    EXPECT_EQ(f.take(), (Heard{"ask 3 http://h/a", "start", "fail offline"}));
    EXPECT_EQ(f.view->evaluateScript("document.body.innerText"), "正文") << "a failed load keeps the old page";
}

class WebViewServerTest : public platform::testing::ServerTest {};

TEST_F(WebViewServerTest, APageFromTheServerIsReadFromItsHtml)
{
    server.setReply("/Article/ArticleRead/9", 200,
                    "<html><head><title>新闻</title></head><body><img src='/pic/9.jpg'><p>第一段</p>"
                    "<a href='/Article/ArticleRead/10?x=1'>next</a></body></html>",
                    "text/html; charset=utf-8");
    WebViewFixture f;
    // The reply is registered by path alone, and the Token query does not stop it from matching.
    f.view->loadRequest(url("/Article/ArticleRead/9?Token=abc"));
    ASSERT_TRUE(waitFor([&] { return !f.view->isLoading(); }));
    EXPECT_EQ(f.take(), (Heard{"ask 5 " + url("/Article/ArticleRead/9?Token=abc"), "start", "finish 新闻"}));
    EXPECT_EQ(f.view->evaluateScript("document.title"), "新闻");
    // The image and link come back resolved to absolute server addresses, and innerText joins the
    // paragraph text and the link text with a newline.
    EXPECT_EQ(f.view->page().firstImage, url("/pic/9.jpg"));
    EXPECT_EQ(f.view->page().innerText, "第一段\nnext");
    EXPECT_EQ(f.view->page().links, (std::vector<std::string>{url("/Article/ArticleRead/10?x=1")}));
    EXPECT_EQ(server.requestsTo("/Article/ArticleRead/9").size(), 1u);

    // Connections to /broken are closed, so the load fails; only the "fail " prefix is checked,
    // not the error text.
    server.closeConnection("/broken");
    f.view->loadRequest(url("/broken"));
    ASSERT_TRUE(waitFor([&] { return !f.view->isLoading(); }));
    auto heard = f.take();
    ASSERT_EQ(heard.size(), 3u);
    EXPECT_EQ(heard[2].rfind("fail ", 0), 0u);
}

// A page that moved is read where it landed: "next.html" on a page reached
// from /news/ through two redirects is the landing folder's next page.
TEST_F(WebViewServerTest, APageReachedThroughRedirectsResolvesItsLinksAgainstWhereItLanded)
{
    // The first hop gives a full url, the second a bare path with status 301, so both forms are
    // followed.
    server.redirect("/news/today", url("/moved/hop"));
    server.redirect("/moved/hop", "/archive/2026/today.html", 301);
    server.setReply("/archive/2026/today.html", 200,
                    "<html><head><title>今日</title></head><body><a href='next.html'>next</a></body></html>",
                    "text/html; charset=utf-8");
    server.setReply("/archive/2026/next.html", 200, "<title>下一篇</title>", "text/html; charset=utf-8");
    WebViewFixture f;
    // receivedNothing below inspects only requests made after this mark.
    const auto mark = markRequests(server);
    f.view->loadRequest(url("/news/today?Token=abc"));
    ASSERT_TRUE(waitFor([&] { return !f.view->isLoading(); }));
    // The delegate is asked once, for the original address; the redirect hops are not put to it.
    EXPECT_EQ(f.take(), (Heard{"ask 5 " + url("/news/today?Token=abc"), "start", "finish 今日"}));
    // url() reports where the page landed, without the original Token query.
    EXPECT_EQ(f.view->url(), url("/archive/2026/today.html"));
    EXPECT_EQ(f.view->page().links, (std::vector<std::string>{url("/archive/2026/next.html")}));

    // The raw href resolves against /archive/2026/ and not /news/, which the last check confirms
    // on the server.
    ASSERT_TRUE(f.view->tapLink("next.html"));
    ASSERT_TRUE(waitFor([&] { return !f.view->isLoading(); }));
    EXPECT_EQ(f.take(), (Heard{"ask 0 " + url("/archive/2026/next.html"), "start", "finish 下一篇"}));
    EXPECT_EQ(server.requestsTo("/archive/2026/next.html").size(), 1u);
    EXPECT_TRUE(receivedNothing(server, "/news/next.html", mark));
}

TEST_F(WebViewServerTest, ANewLoadOrTheViewGoingSilencesTheOldOne)
{
    server.setReply("/slow", 200, "<title>slow</title>", "text/html");
    server.delay("/slow", 0.3);
    WebPages::set("http://h/fast", pageTitled("fast"));
    WebViewFixture f;
    f.view->loadRequest(url("/slow"));
    // The second load comes before the delayed slow reply; the slow load is asked about but never
    // starts or finishes.
    f.view->loadRequest("http://h/fast");
    // Waiting for the server's requests before take() gives a late slow reply its chance to reach
    // the delegate.
    ASSERT_TRUE(waitForRequests());
    EXPECT_EQ(f.take(), (Heard{"ask 5 " + url("/slow"), "ask 5 http://h/fast", "start", "finish fast"}));

    f.view->loadRequest(url("/slow"));
    std::weak_ptr<WebView> gone = f.view;
    // Dropping the fixture's only pointer destroys the view mid-load, and expired() shows that
    // nothing else, the pending load included, keeps it alive.
    f.view.reset();
    EXPECT_TRUE(gone.expired());
    ASSERT_TRUE(waitForRequests());
    // Only the question is logged, so the destroyed view reports nothing about the slow reply.
    EXPECT_EQ(f.take(), (Heard{"ask 5 " + url("/slow")}));
}

TEST(WebViewTest, APageReadOnShowsTheTextThatStandsAtItsOffset)
{
    // Paragraphs of one to three lines, so that lines of every kind cross the frame's edges.
    WebPage page;
    page.title = "长文";
    // Paragraph i repeats the sentence i % 7 times; paragraph 9, for example, gets it twice.
    for (int i = 0; i < 150; ++i) {
        page.innerText += "第" + std::to_string(i) + "段";
        for (int words = 0; words < i % 7; ++words)
            page.innerText += "霁川地铁三号线今日开通试运营";
        page.innerText += "\n";
    }
    page.offsetHeight = 20000;
    WebPages::set("http://h/long", page);
    // The whole page at once, and a frame of 300 points that reads on.
    auto whole = std::make_shared<WebView>(Rect{0, 0, 375, 6000});
    auto frame = std::make_shared<WebView>(Rect{0, 0, 375, 300});
    whole->loadRequest("http://h/long");
    frame->loadRequest("http://h/long");
    RunLoop::main().drain();
    auto all = ViewRenderer::image(*whole, 1);
    ASSERT_TRUE(all);
    int inked = 0;
    // Rows 4571 to 4619 are the lower part of the frame scrolled to 4321; ink there means the last
    // comparison is not between two blank areas.
    for (int y = 4321 + 250; y < 4321 + 299; ++y)
        for (int x = 10; x < 365; ++x)
            inked += all->pixelAt(x, y) == Image::Pixel{255, 255, 255, 255} ? 0 : 1;
    ASSERT_GT(inked, 0) << "the text must reach to the foot of the last frame";

    for (int offset : {0, 37, 1234, 4321}) {
        SCOPED_TRACE(offset);
        frame->scrollView()->setContentOffset({0, double(offset)});
        auto shown = ViewRenderer::image(*frame, 1);
        ASSERT_TRUE(shown);
        // Inside the frame's grey border, every pixel is the whole page's at that offset.
        int differing = 0;
        std::string first;
        // Skipping the one-pixel border, frame row y must match whole-image row y + offset; at
        // offset 37, frame row 1 is compared with row 38.
        for (int y = 1; y < 299; ++y)
            for (int x = 1; x < 374; ++x)
                if (!(shown->pixelAt(x, y) == all->pixelAt(x, y + offset)) && differing++ == 0)
                    first = std::to_string(x) + "," + std::to_string(y);
        EXPECT_EQ(differing, 0) << "first at " << first;
    }
}

TEST(WebViewTest, APageIsLaidOutAgainWhenItsViewChangesWidth)
{
    WebPage page;
    page.title = "长文";
    for (int i = 0; i < 12; ++i)
        page.innerText += "第" + std::to_string(i) + "段：霁川地铁三号线今日开通试运营，沿线十二座车站同步启用。\n";
    WebPages::set("http://h/resized", page);
    // A view drawn wide and then narrowed, beside one narrow from the start.
    auto resized = std::make_shared<WebView>(Rect{0, 0, 375, 500});
    auto narrow = std::make_shared<WebView>(Rect{0, 0, 200, 500});
    resized->loadRequest("http://h/resized");
    narrow->loadRequest("http://h/resized");
    RunLoop::main().drain();
    // Rendering at 375 points first lays the text out wide, so the render after setFrame shows
    // whether the width change discards that layout.
    ASSERT_TRUE(ViewRenderer::image(*resized, 1));
    resized->setFrame({0, 0, 200, 500});

    auto shown = ViewRenderer::image(*resized, 1);
    auto expected = ViewRenderer::image(*narrow, 1);
    ASSERT_TRUE(shown && expected);
    // The widths must match before the loop reads both images over the expected image's size.
    ASSERT_EQ(shown->pixelWidth(), expected->pixelWidth());
    int differing = 0;
    for (int y = 0; y < expected->pixelHeight(); ++y)
        for (int x = 0; x < expected->pixelWidth(); ++x)
            differing += shown->pixelAt(x, y) == expected->pixelAt(x, y) ? 0 : 1;
    EXPECT_EQ(differing, 0) << "the text keeps the lines of its first width";
}
