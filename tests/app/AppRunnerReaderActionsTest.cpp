/*
 * Scripts the app runner through a person's actions and checks the runner's printed transcript, or
 * a screenshot the script writes. The actions are following links inside web pages, sharing,
 * returning from payment apps through URLs, opening screens by class name, and scrolling an
 * article. The first two tests search the whole transcript, or a slice of it between two command
 * echoes. The third counts lines of text in a PNG and finds where the article's toolbar frame is
 * printed relative to the scroll commands.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/graphics/Image.h"
#include "platform/testing/TempHome.h"
#include "tests/app/RunnerScript.h"

namespace {

std::string transcriptOf(const std::string& script)
{
    // A failed status is recorded, but the transcript is still returned so the checks below can
    // show it.
    auto transcript = runScript({}, script);
    EXPECT_EQ(transcript.status, 0);
    return transcript.out;
}

} // namespace

TEST(AppRunnerReaderActionsTest, APersonFollowsAWebPagesLinksAndSharesIt)
{
    // The first wait outlasts the launch advert, which covers the screen for its first 3 seconds.
    const std::string t = transcriptOf("wait 4\n"
                                       "link http://vote/\n"
                                       "tap 城市生活\n"
                                       "wait 1\n"
                                       "link http://vote/\n"
                                       "wait 0.5\n"
                                       "screen\n"
                                       "alert 取消\n"
                                       "link /ui/Page/Topic.html?Id=31&app=brevanto\n"
                                       "wait 1\n"
                                       "screen\n"
                                       "share 200\n"
                                       "tapclass Button 1\n"
                                       "wait 0.5\n"
                                       "tap 新浪微博\n"
                                       "wait 0.5\n"
                                       "share 200\n"
                                       "wait 0.5\n"
                                       "screen\n"
                                       "link /ui/Page/Live.html?Id=1013&isfullscreen=true\n"
                                       "wait 1\n"
                                       "screen\n"
                                       "link /ui/Page/Live.html?Id=1013#/allReply\n"
                                       "wait 1\n"
                                       "screen\n"
                                       "quit\n");

    // The first link comes before any web page has opened, so it is refused.
    EXPECT_TRUE(has(t, "> link http://vote/\nlink: no web page is showing\n")) << t;
    // Without a session the stand-in server refuses the token check.
    EXPECT_TRUE(has(t, R"(alert: "提示" "登录已失效，请重新登录" ["取消", "确认"])")) << t;
    EXPECT_TRUE(has(t, "screen: NewsWebViewController\n")) << t;
    // The first share 200 comes before any share was started; the later one, after a share target
    // is tapped, is the answer that brings the toast.
    EXPECT_TRUE(has(t, "> share 200\nshare: no share is waiting for an answer\n")) << t;
    EXPECT_TRUE(has(t, "toast: \"分享成功\"")) << t;
    EXPECT_TRUE(has(t, "screen: NetworkWebViewController\n")) << t;
    // rfind takes the last screen command, the one after the #/allReply link, so earlier screen
    // lines cannot satisfy the check below.
    auto closed = t.rfind("> screen\n");
    // The full-screen page closes back to the page that opened it.
    EXPECT_TRUE(has(t.substr(closed), "screen: NewsWebViewController\n")) << t;
}

TEST(AppRunnerReaderActionsTest, APaymentResultIsAskedOfTheServerAndOtherScreensOpenByName)
{
    // The first wait lets the launch advert go before any URL is opened.
    const std::string t = transcriptOf("wait 4\n"
                                       "openurl\n"
                                       "openurl hzQuelmora://safepay/?resultStatus=9000 com.alipay.iphoneclient\n"
                                       "screen\n"
                                       "received Pay/GetOrderPayResult\n"
                                       "openurl wx7d2c4e6a8b0f1e3a://pay/?returnKey=&ret=-2 com.tencent.xin\n"
                                       "screen\n"
                                       "alert 确定\n"
                                       "openurl other://x\n"
                                       "open NoSuchScreen\n"
                                       "open NetworkWebViewController\n"
                                       "wait 1\n"
                                       "screen\n"
                                       "quit\n");

    // openurl with no URL prints its usage instead of opening anything.
    EXPECT_TRUE(has(t, "> openurl\nopenurl: give the URL")) << t;
    // With no order and no session the server confirms nothing, and the app,
    // as for any refusal, only hides its overlay.
    EXPECT_TRUE(has(t, "> openurl hzQuelmora://safepay/?resultStatus=9000 com.alipay.iphoneclient\n> screen\n")) << t;
    EXPECT_FALSE(has(t, "payment confirmed")) << t;
    // This slice runs from the first screen command, the one right after the payment URL, up to
    // the received command, so the three checks below only see what the refused payment caused.
    const std::string refused = t.substr(t.find("> screen\n"), t.find("> received") - t.find("> screen\n"));
    EXPECT_FALSE(has(refused, "toast:")) << refused;
    EXPECT_FALSE(has(refused, "Hud")) << refused;
    EXPECT_FALSE(has(refused, "alert:")) << refused;
    // With no order and no session, the request asks with an empty OrderId and an empty Token.
    EXPECT_TRUE(has(t, "GET /api/Pay/GetOrderPayResult?OrderId=&IsPayYet=1&Token=\n")) << t;
    // The second payment URL's ret=-2 ends in a cancellation alert with an empty title and one
    // button.
    EXPECT_TRUE(has(t, R"(alert: "" "支付取消" ["确定"])")) << t;
    // A URL of a scheme the app does not handle gets this line instead of being passed on.
    EXPECT_TRUE(has(t, "> openurl other://x\nopenurl: the app did not handle the URL\n")) << t;
    // open looks screens up by class name; an unknown name is reported, not opened.
    EXPECT_TRUE(has(t, "open: no screen of the class \"NoSuchScreen\" opens by name\n")) << t;
    EXPECT_TRUE(has(t, "screen: NetworkWebViewController\n")) << t;
}

namespace {

// Rows of the picture with a dark pixel (text), between two rows.
int rowsWithTextIn(const platform::Image& picture, int from, int to)
{
    // Each row is counted once: the inner loop breaks at the first pixel darker than 128 in red.
    // An empty range, with to at or below from, gives 0.
    int rows = 0;
    for (int y = from; y < to; ++y)
        for (int x = 0; x < picture.pixelWidth(); ++x)
            if (picture.pixelAt(x, y).red < 128) {
                ++rows;
                break;
            }
    return rows;
}

} // namespace

TEST(AppRunnerReaderActionsTest, ReadingOnDownTheSampleArticleHidesItsToolbarAndGoingBackUpShowsIt)
{
    // The README's example, on the article of the news home.
    platform::testing::TempHome home;
    // The shot is written inside the temporary home, so the test's files go with it.
    const std::string shot = (home.path() / "read-on.png").string();
    // The shot at scale 1 gives one pixel a point, 375 x 667 pixels.
    auto transcript = runScript({}, "wait 4\ntap 霁川地铁三号线今日开通试运营\nwait 1\nscreen\n"
                                    "scroll 400\nwait 0.5\nscreen\nshot " + shot + " 1\n"
                                    "scroll -400\nwait 0.5\nscreen\nquit\n");
    EXPECT_EQ(transcript.status, 0);
    // After the scroll the page still shows its text, top to bottom.
    auto picture = platform::Image::contentsOfFile(shot);
    // ASSERT stops the test here, because the checks below dereference the picture.
    ASSERT_NE(picture, nullptr) << transcript.out;
    // More than 100 of the 280 rows in each band must hold dark pixels, so text still fills the
    // page both above and below row 300.
    EXPECT_GT(rowsWithTextIn(*picture, 20, 300), 100);
    EXPECT_GT(rowsWithTextIn(*picture, 300, 600), 100);
    const std::string& out = transcript.out;
    // On the bottom 50 points of the screen, then below it, out of sight, then back.
    const auto down = out.find("> scroll 400\n");
    const auto up = out.find("> scroll -400\n");
    ASSERT_LT(down, up) << out;
    // A frame of 50 points at y 617 ends at 667, the bottom of the 667-point screen.
    const std::string shown = "NewsDetailsView (0,617,375,50)";
    // The toolbar is printed at this frame before the scroll down.
    EXPECT_LT(out.find(shown), down) << out;
    // After the scroll down it is not printed at this frame again until after the scroll up, since
    // it moved below the screen.
    EXPECT_GT(out.find(shown, down), up) << out;
    // After the scroll up the toolbar is back at the bottom of the screen.
    EXPECT_NE(out.find(shown, up), std::string::npos) << out;
}
