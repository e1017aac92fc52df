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
    auto home = transcript.find("screen: DuzedudaZozaCViewController\n");
    ASSERT_NE(home, std::string::npos) << transcript;
    auto unfolded = transcript.find("> tap 展开");
    EXPECT_LT(transcript.find("\"展开\"", home), unfolded) << transcript;
    EXPECT_NE(transcript.find("\"收起\"", unfolded), std::string::npos) << transcript;
    EXPECT_NE(transcript.find("\"图书\"", unfolded), std::string::npos) << transcript;
    auto opened = transcript.find("> tap 黑米酥");
    EXPECT_LT(transcript.find("\"已售1045\""), opened) << transcript;
    EXPECT_NE(transcript.find("screen: DuzedudaZozaGoodsDetailViewController\n", opened), std::string::npos)
        << transcript;
}
