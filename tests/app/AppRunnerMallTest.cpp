/*
 * Scripts the mall tab and checks the screen dumps for what a shopper would see. The tab unfolds
 * its categories, pages through recommendations and opens goods. The flash sale's countdown is
 * read in two dumps taken two seconds apart. Search results and a subject page are also checked.
 * Each test finds markers such as `screen: CLASS` or a `> command` echo, then looks for text at or
 * after that point.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/app/RunnerScript.h"

TEST(AppRunnerMallTest, TheMallTabUnfoldsItsCategoriesAndPagesThroughRecommendations)
{
    // 黑米酥 is the last of the sample goods, on the second page of recommendations.
    const Transcript run = runScript({}, "wait 3.6\ntab 2\nwait 2\nscreen\ntap 展开\nwait 1\nscreen\n"
                                         "pullup\nwait 2\npullup\nwait 2\nscreen\ntap 黑米酥\nwait 1\nscreen\nquit\n");
    ASSERT_EQ(run.status, 0);
    const std::string& transcript = run.out;
    EXPECT_EQ(transcript.find("tap:"), std::string::npos) << transcript;
    EXPECT_EQ(transcript.find("pullup:"), std::string::npos) << transcript;
    // The mall home's dump must show the 展开 button before the script taps it. After the tap, 收起
    // and the 图书 category appear.
    auto home = transcript.find("screen: DuzedudaZozaCViewController\n");
    ASSERT_NE(home, std::string::npos) << transcript;
    auto unfolded = transcript.find("> tap 展开");
    EXPECT_LT(transcript.find("\"展开\"", home), unfolded) << transcript;
    EXPECT_NE(transcript.find("\"收起\"", unfolded), std::string::npos) << transcript;
    EXPECT_NE(transcript.find("\"图书\"", unfolded), std::string::npos) << transcript;
    auto opened = transcript.find("> tap 黑米酥");
    // The sold count is on the second page of recommendations, so it must appear before the tap
    // that opens 黑米酥.
    EXPECT_LT(transcript.find("\"已售1045\""), opened) << transcript;
    EXPECT_NE(transcript.find("screen: DuzedudaZozaGoodsDetailViewController\n", opened), std::string::npos)
        << transcript;
}

namespace {

// The digits of the countdown in the dump after `from`, in order.
std::string countdownAfter(const std::string& transcript, std::size_t from)
{
    // Keeps the first character after the opening quote following each digit-view marker. It stops
    // after 8 digits or when no marker is left.
    std::string digits;
    const std::string marker = "PanicBuyingDigitView";
    for (auto at = transcript.find(marker, from); at != std::string::npos && digits.size() < 8;
         at = transcript.find(marker, at + 1)) {
        auto quote = transcript.find('"', at);
        digits += transcript.substr(quote + 1, 1);
    }
    return digits;
}

} // namespace

TEST(AppRunnerMallTest, APersonWatchesTheFlashSaleSearchesTheMallAndOpensASubject)
{
    // Cell 0 opens the flash sale, which is dumped twice with a two-second wait between. 即将开抢
    // switches to the sale that has not begun. Cell 1 opens a subject page, and a search for 绿茶
    // opens one result.
    const Transcript run =
        runScript({}, "wait 3.6\ntab 2\nwait 2\ntapclass TypesettingCCell 0\nwait 2\nscreen\nwait 2\nscreen\n"
                      "tap 即将开抢\nwait 1\nscreen\nback\nwait 1\n"
                      "tapclass TypesettingCCell 1\nwait 2\nscreen\nback\nwait 1\n"
                      "tap 请输入商户名或商品名\nwait 2\ntype 绿茶\nreturn\nwait 2\nscreen\ntap 高山云雾绿茶\nwait 1\nscreen\n"
                      "quit\n");
    ASSERT_EQ(run.status, 0);
    const std::string& transcript = run.out;
    EXPECT_EQ(transcript.find("tap:"), std::string::npos) << transcript;
    EXPECT_EQ(transcript.find("return:"), std::string::npos) << transcript;
    EXPECT_EQ(transcript.find("back:"), std::string::npos) << transcript;

    auto sale = transcript.find("screen: DuzedudaZozaPanicBuyingDetailViewController\n");
    ASSERT_NE(sale, std::string::npos) << transcript;
    EXPECT_NE(transcript.find("\"距离结束\"", sale), std::string::npos) << transcript;
    // Searching from one past the first dump finds the second dump of the same screen.
    auto later = transcript.find("screen: DuzedudaZozaPanicBuyingDetailViewController\n", sale + 1);
    ASSERT_NE(later, std::string::npos) << transcript;
    // The sample sale ends well over a minute away: the strip counts down.
    const std::string first = countdownAfter(transcript, sale);
    const std::string second = countdownAfter(transcript, later);
    ASSERT_EQ(first.size(), 8u) << transcript;
    // Both strings have the same length, so string order matches numeric order. For example,
    // 00015930 is greater than 00015928 once the clock has run.
    EXPECT_GT(first, second) << transcript;
    auto coming = transcript.find("> tap 即将开抢");
    EXPECT_NE(transcript.find("\"距离开始\"", coming), std::string::npos) << transcript;

    auto results = transcript.find("screen: DuzedudaZozaSeachResultViewController\n");
    ASSERT_NE(results, std::string::npos) << transcript;
    // The results screen's search bar keeps the typed query.
    EXPECT_NE(transcript.find("SearchBar (0,0,375,44) \"绿茶\"", results), std::string::npos) << transcript;
    EXPECT_NE(transcript.find("screen: DuzedudaZozaGoodsDetailViewController\n", results), std::string::npos)
        << transcript;

    auto subject = transcript.find("screen: DuzedudaZozaFeaturesDetailViewController\n");
    ASSERT_NE(subject, std::string::npos) << transcript;
    EXPECT_NE(transcript.find("\"春茶季\"", subject), std::string::npos) << transcript;
    EXPECT_NE(transcript.find("\"高山云雾绿茶\"", subject), std::string::npos) << transcript;
}
