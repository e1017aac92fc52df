#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <png.h>

#include "platform/graphics/DecodeBudget.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/PngCodec.h"
#include "platform/testing/Wait.h"
#include "tests/pictures/TestPictures.h"

using namespace platform;
using namespace platform::testing;

TEST(DecodeBudgetTest, SharesAreGivenInTheOrderAskedAndOneLargerThanTheWholeRunsAlone)
{
    DecodeBudget budget(10);
    std::mutex mutex;
    std::vector<std::string> granted;
    // Each thread is declared before the share it waits behind, so that a
    // failed check gives the share back before the thread is joined.
    const auto takeOnThread = [&](const char* name, std::size_t bytes) {
        return std::jthread([&, name, bytes] {
            auto share = budget.take(bytes);
            std::lock_guard lock(mutex);
            granted.push_back(name);
        });
    };
    auto grantedNow = [&] {
        std::lock_guard lock(mutex);
        return granted;
    };
    {
        // Larger than the whole: it runs while nothing else is taken, and
        // whatever comes after waits for it.
        std::jthread small;
        auto huge = budget.take(25);
        EXPECT_EQ(budget.taken(), 25u);
        small = takeOnThread("small", 1);
        ASSERT_TRUE(waitFor([&] { return budget.waiting() == 1; }));
        EXPECT_TRUE(grantedNow().empty());
        huge = {};
        small.join();
        EXPECT_EQ(grantedNow(), std::vector<std::string>{"small"});
    }
    granted.clear();
    {
        // A share that would fit waits behind an earlier one that does not.
        std::jthread large, fits;
        auto held = budget.take(8);
        large = takeOnThread("large", 5);
        ASSERT_TRUE(waitFor([&] { return budget.waiting() == 1; }));
        fits = takeOnThread("fits", 1);
        ASSERT_TRUE(waitFor([&] { return budget.waiting() == 2; }));
        EXPECT_TRUE(grantedNow().empty());
        held = {};
        large.join();
        fits.join();
        EXPECT_EQ(grantedNow(), (std::vector<std::string>{"large", "fits"}));
    }
    EXPECT_EQ(budget.taken(), 0u);
    EXPECT_EQ(budget.highWater(), 25u);
}

TEST(DecodeBudgetTest, EveryDecodeThatHoldsAWholePictureTakesItsShareFirst)
{
    // With the budget held whole, a decode that takes a share waits for it;
    // one that holds nothing for the whole picture goes on.
    const RgbaBitmap picture = gradient(104, 72);
    const std::string interlaced = pngOf({104, 72, PNG_COLOR_TYPE_RGB_ALPHA, 8, true}, picture.pixels);
    // libjpeg's blocks at 4:2:0, each side of each component rounded up to its
    // sampling: 13 x 9 of brightness as 14 x 10, 7 x 5 of each colour, 128
    // bytes each.
    const std::size_t coefficients = (14 * 10 + 2 * 7 * 5) * 128;
    struct Case {
        const char* name;
        std::string file;
        PixelSize shown;
        std::size_t share;
    };
    const Case cases[] = {
        {"progressive jpeg", jpegOf(picture, JpegCoding::Progressive), {}, coefficients},
        {"progressive jpeg for a smaller view", jpegOf(picture, JpegCoding::Progressive), {26, 18}, coefficients},
        {"jpeg of a scan per component", jpegOf(picture, JpegCoding::ScanPerComponent), {}, coefficients},
        {"progressive cmyk jpeg", cmykJpegOf(picture, CmykCoding::Adobe, true), {}, 4 * 13 * 9 * 128},
        // The sums of every pixel of the result, four of four bytes each.
        {"interlaced png for a smaller view", interlaced, {26, 18}, 26 * 18 * 16},
        {"baseline jpeg", jpegOf(picture, JpegCoding::Baseline), {26, 18}, 0},
        {"interlaced png whole", interlaced, {}, 0},
        {"png for a smaller view", PngCodec::encode(picture), {26, 18}, 0},
    };
    DecodeBudget& budget = DecodeBudget::shared();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto alone = Image::decode(c.file, c.shown);
        ASSERT_TRUE(alone);
        ASSERT_EQ(budget.taken(), 0u);
        std::shared_ptr<Image> decoded;
        std::atomic<bool> done{false};
        std::jthread decoding;
        auto everything = budget.take(budget.total());
        decoding = std::jthread([&] {
            decoded = Image::decode(c.file, c.shown);
            done = true;
        });
        ASSERT_TRUE(waitFor([&] { return done || budget.waiting() == 1; }));
        EXPECT_EQ(done, c.share == 0) << (done ? "it took no share" : "it waits for a share");
        everything = {};
        budget.resetHighWater();
        decoding.join();
        EXPECT_EQ(budget.highWater(), c.share);
        EXPECT_EQ(budget.taken(), 0u);
        ASSERT_TRUE(decoded);
        EXPECT_EQ(decoded->bitmap().pixels, alone->bitmap().pixels);
    }
}

TEST(DecodeBudgetTest, TwoLargeProgressivePicturesDecodedAtOnceStayWithinTheBudgetAndComeOutRight)
{
    // Together their coefficients are more than the budget: 32 MB for a
    // grey 4000 x 4000, 20.5 MB for a grey 3200 x 3200.
    const std::string first = flatProgressiveJpeg(4000, 4000, 1, 2);
    const std::string second = flatProgressiveJpeg(3200, 3200, 1, 2);
    const PixelSize firstShown{200, 150}, secondShown{300, 300};
    const auto firstAlone = Image::decode(first, firstShown);
    const auto secondAlone = Image::decode(second, secondShown);
    ASSERT_TRUE(firstAlone && secondAlone);
    DecodeBudget& budget = DecodeBudget::shared();
    ASSERT_EQ(budget.taken(), 0u);

    // Both ask while the budget is held whole, so both are under way at once
    // when it is given back, whichever thread runs first.
    std::shared_ptr<Image> one, two;
    std::jthread decodingOne, decodingTwo;
    auto everything = budget.take(budget.total());
    decodingOne = std::jthread([&] { one = Image::decode(first, firstShown); });
    decodingTwo = std::jthread([&] { two = Image::decode(second, secondShown); });
    ASSERT_TRUE(waitFor([&] { return budget.waiting() == 2; })) << "a decode took no share";
    everything = {};
    budget.resetHighWater();
    decodingOne.join();
    decodingTwo.join();

    EXPECT_LE(budget.highWater(), budget.total());
    EXPECT_GE(budget.highWater(), std::size_t{32'000'000}) << "a share smaller than the picture's coefficients";
    EXPECT_EQ(budget.taken(), 0u);
    ASSERT_TRUE(one && two);
    EXPECT_EQ(one->bitmap().pixels, firstAlone->bitmap().pixels);
    EXPECT_EQ(two->bitmap().pixels, secondAlone->bitmap().pixels);
}
