#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <stop_token>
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

namespace {

// Decodes on threads of their own: each asks for its share, and holds it once
// given until it is let go, so what the budget has given stays as it is while
// the test reads it. When they go (a check failed), every one is let go
// before any is joined, whatever order the budget gives them in.
class HeldShares {
public:
    explicit HeldShares(DecodeBudget& budget) : budget_(budget) {}
    HeldShares(const HeldShares&) = delete;
    HeldShares& operator=(const HeldShares&) = delete;
    ~HeldShares()
    {
        for (auto& thread : threads_)
            thread.request_stop();
    }

    // Starts a decode that asks for `bytes`; answers its number.
    std::size_t ask(std::size_t bytes)
    {
        threads_.emplace_back([&budget = budget_, bytes](std::stop_token stop) {
            auto share = budget.take(bytes);
            std::mutex mutex;
            std::condition_variable_any letGo;
            std::unique_lock lock(mutex);
            letGo.wait(lock, stop, [] { return false; });
        });
        return threads_.size() - 1;
    }
    // Lets the share go, once given.
    void letGo(std::size_t decode)
    {
        threads_.at(decode).request_stop();
        threads_.at(decode).join();
    }

private:
    DecodeBudget& budget_;
    std::vector<std::jthread> threads_;
};

} // namespace

TEST(DecodeBudgetTest, SharesAreGivenInTheOrderAskedAndOneLargerThanTheWholeRunsAlone)
{
    // Each share is read from what the budget has given, while every share
    // given is held: a thread that has its share cannot give it back until
    // the test lets it go.
    DecodeBudget budget(10);
    const auto given = [&](std::size_t taken, int waiting) {
        return waitFor([&] { return budget.taken() == taken && budget.waiting() == waiting; });
    };
    {
        // Larger than the whole: it waits until nothing is taken, and what
        // comes after it waits for it, though it would fit.
        HeldShares shares(budget);
        const auto small = shares.ask(1);
        ASSERT_TRUE(given(1, 0));
        const auto huge = shares.ask(25);
        ASSERT_TRUE(given(1, 1));
        const auto after = shares.ask(1);
        ASSERT_TRUE(given(1, 2)) << "a share that fits went before a larger one asked earlier";
        shares.letGo(small);
        ASSERT_TRUE(given(25, 1)) << "the share larger than the whole was not given alone";
        shares.letGo(huge);
        ASSERT_TRUE(given(1, 0));
        shares.letGo(after);
        EXPECT_EQ(budget.taken(), 0u);
    }
    {
        // A share that would fit waits behind an earlier one that does not;
        // the two together do not fit, so the first given holds the budget
        // until it is let go. The test's own share is declared after the
        // threads, so that a failed check gives it back before they are joined.
        HeldShares shares(budget);
        auto held = budget.take(8);
        const auto large = shares.ask(9);
        ASSERT_TRUE(given(8, 1));
        const auto fits = shares.ask(2);
        ASSERT_TRUE(given(8, 2)) << "a share that fits went before a larger one asked earlier";
        held = {};
        ASSERT_TRUE(given(9, 1)) << "the share asked first was not given first";
        shares.letGo(large);
        ASSERT_TRUE(given(2, 0));
        shares.letGo(fits);
        EXPECT_EQ(budget.taken(), 0u);
    }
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
        // Reset while the budget is held whole, so that the mark reads the
        // decode's share alone, whenever the decode takes and gives it back.
        budget.resetHighWater();
        everything = {};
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
    budget.resetHighWater();
    everything = {};
    decodingOne.join();
    decodingTwo.join();

    EXPECT_LE(budget.highWater(), budget.total());
    EXPECT_GE(budget.highWater(), std::size_t{32'000'000}) << "a share smaller than the picture's coefficients";
    EXPECT_EQ(budget.taken(), 0u);
    ASSERT_TRUE(one && two);
    EXPECT_EQ(one->bitmap().pixels, firstAlone->bitmap().pixels);
    EXPECT_EQ(two->bitmap().pixels, secondAlone->bitmap().pixels);
}

TEST(DecodeBudgetTest, APictureWhoseCoefficientsPassTheDecodersLimitIsRefusedWithoutWaiting)
{
    // 375 x 375 blocks of each of three components: 54 MB of coefficients,
    // more than the decoder takes and more than the whole budget.
    const std::string tooLarge = flatProgressiveJpeg(3000, 3000, 3, 2);
    EXPECT_FALSE(Image::decode(tooLarge, {300, 300}));
    DecodeBudget& budget = DecodeBudget::shared();
    ASSERT_EQ(budget.taken(), 0u);

    // With the budget held, a share larger than the whole would wait for it.
    std::atomic<bool> done{false};
    std::shared_ptr<Image> decoded;
    std::jthread decoding;
    auto held = budget.take(1);
    decoding = std::jthread([&] {
        decoded = Image::decode(tooLarge, {300, 300});
        done = true;
    });
    EXPECT_TRUE(waitFor([&] { return done || budget.waiting() == 1; }));
    EXPECT_TRUE(done) << "the picture waits for a share it could never use";
    held = {};
    decoding.join();
    EXPECT_FALSE(decoded);
    EXPECT_EQ(budget.taken(), 0u);
}
