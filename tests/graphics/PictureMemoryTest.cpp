#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/pictures/TestPictures.h"

using namespace platform::testing;

namespace {

struct DecodeCost {
    long long peakBytes = -1;
    bool decoded = false;
};

// Decodes `picture` in a process of its own (tests/tools/PicturePeak.cpp): its
// peak above its own baseline is what this one picture cost, whatever else
// this test program holds or has freed.
DecodeCost decodeInOwnProcess(const std::string& picture, platform::PixelSize shown)
{
    static int serial = 0;
    const auto path = std::filesystem::temp_directory_path()
        / ("picture-cost-" + std::to_string(::getpid()) + "-" + std::to_string(serial++));
    std::ofstream(path, std::ios::binary) << picture;
    DecodeCost cost;
    std::string command = std::string(QUELMORA_PICTURE_PEAK) + " '" + path.string() + "'";
    if (shown.width > 0)
        command += " " + std::to_string(shown.width) + " " + std::to_string(shown.height);
    if (FILE* out = ::popen(command.c_str(), "r")) {
        char line[256] = {};
        long peakKib = -1;
        char outcome[64] = {};
        if (std::fgets(line, sizeof line, out)
            && std::sscanf(line, "peak_kib=%ld ms=%*d picture=%63s", &peakKib, outcome) == 2) {
            cost.peakBytes = peakKib * 1024;
            cost.decoded = std::string(outcome) != "refused";
        }
        ::pclose(out);
    }
    std::filesystem::remove(path);
    return cost;
}

constexpr long long kMB = 1'000'000;

} // namespace

TEST(PictureMemoryTest, HostilePicturesCostLittleAndAValidLargeOneIsHeldOnce)
{
#if defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "ThreadSanitizer's shadow of every byte the decoder touches counts in the peak several times over";
#endif
    struct Case {
        const char* name;
        std::string picture;
        bool decoded;
        long long budget;
        platform::PixelSize shown = {};  // none: decoded whole
    };
    const std::string large = blankPng(5000, 5000);
    const platform::RgbaBitmap photo = gradient(2000, 1500);
    const std::string progressive = jpegOf(photo, JpegCoding::Progressive);
    const std::string arithmetic = jpegOf(photo, JpegCoding::Arithmetic);
    const long long photoPixels = 2000 * 1500 * 4;
    const Case cases[] = {
        // Each zTXt chunk would inflate to 7.8 MB of text: 2.3 GB for the file.
        {"png with 300 zTXt chunks of 7.8 MB of text", manyTextPng(300, 7'800'000), true, 20 * kMB},
        {"png with an sPLT chunk declaring 1.6 GB", hugeChunkPng("sPLT", 1'600'000'000), false, 20 * kMB},
        {"png with a tEXt chunk declaring 1.6 GB", hugeChunkPng("tEXt", 1'600'000'000), false, 20 * kMB},
        {"png declaring 5000 x 5000 with the data of one pixel", pngClaiming(5000, 5000), false, 20 * kMB},
        {"jpeg declaring 5000 x 5000 with the data of 8 x 8", jpegClaiming(5000, 5000), false, 20 * kMB},
        // 100 MB of pixels: held twice, it would cost 200 MB.
        {"valid png of 5000 x 5000", large, true, 120 * kMB},
        {"png of 5000 x 5000 cut short", large.substr(0, large.size() / 2), false, 20 * kMB},
        // Reduced for a list's thumbnail as its rows are read, never held
        // whole: 25 MB of pixels if it were.
        {"valid png of 2500 x 2500 for a thumbnail", blankPng(2500, 2500), true, 10 * kMB, {200, 150}},
        {"baseline jpeg of 2000 x 1500 for a thumbnail", jpegOf(photo, JpegCoding::Baseline), true,
         photoPixels / 2, {200, 150}},
        // The first rows decode, so the pixels may be taken before the data runs out.
        {"progressive jpeg cut short", progressive.substr(0, progressive.size() / 2) + "\xff\xd9", false,
         photoPixels + 64 * kMB},
        {"arithmetic-coded jpeg cut short", arithmetic.substr(0, arithmetic.size() / 2) + "\xff\xd9", false,
         20 * kMB},
        // Its coefficients would take 54 MB, over the decoders' budget of 48 MiB.
        {"progressive jpeg of 3000 x 3000 in colour", flatProgressiveJpeg(3000, 3000, 3, 4), false, 20 * kMB},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const DecodeCost cost = decodeInOwnProcess(c.picture, c.shown);
        ASSERT_GE(cost.peakBytes, 0) << "the measuring program gave no figure";
        EXPECT_EQ(cost.decoded, c.decoded);
        EXPECT_LT(cost.peakBytes, c.budget);
    }
}
