/*
 * Exercises the PNG and JPEG codecs, both through Image and directly. The cases cover lossless and
 * lossy round trips, writing a turned image upright, and refusing damaged, cut-short, oversized or
 * overworked files. They also cover matching libpng's simplified reader in every PNG layout,
 * reducing for a smaller view, CMYK and YCCK colours, and EXIF orientation. Pictures come from the
 * shared test-picture helpers or are built here as RGBA bytes, four per pixel, row after row. Each
 * case checks a decode against a known colour within a tolerance, against another decode of the
 * same picture, or simply that it is refused.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include <png.h>

#include "platform/graphics/Image.h"
#include "platform/graphics/ImageContext.h"
#include "platform/graphics/JpegCodec.h"
#include "platform/graphics/PictureOrientation.h"
#include "platform/graphics/PngCodec.h"
#include "tests/pictures/TestPictures.h"

using namespace platform;
using namespace platform::testing;

namespace {

// 16 x 8 pixels, four bytes each: red is x * 16 (0 to 240), green y * 32 (0 to 224), blue 200, and
// alpha 0 in rows 0 and 1, 255 below.
std::shared_ptr<Image> sample()
{
    // A gradient with a transparent band, so both colour and alpha must survive.
    RgbaBitmap bitmap{16, 8, {}};
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x)
            bitmap.pixels.insert(bitmap.pixels.end(),
                                 {static_cast<std::uint8_t>(x * 16), static_cast<std::uint8_t>(y * 32), 200,
                                  static_cast<std::uint8_t>(y < 2 ? 0 : 255)});
    return Image::fromBitmap(bitmap);
}

} // namespace

// PNG loses nothing, so each content setting must give back the original bitmap byte for byte,
// whether written through Image::pngData or PngCodec::encode and read through Image::decode or
// PngCodec::decode.
TEST(ImageCodecTest, PngRoundTripKeepsEveryPixel)
{
    auto original = sample();
    for (auto content : {PngCodec::Content::Photo, PngCodec::Content::Drawn}) {
        SCOPED_TRACE(static_cast<int>(content));
        auto decoded = Image::decode(original->pngData(content));
        ASSERT_TRUE(decoded);
        EXPECT_EQ(decoded->bitmap().pixels, original->bitmap().pixels);
        auto bitmap = PngCodec::decode(PngCodec::encode(original->bitmap(), content));
        ASSERT_TRUE(bitmap);
        EXPECT_EQ(bitmap->pixels, original->bitmap().pixels);
    }
}

TEST(ImageCodecTest, JpegRoundTripKeepsSizeAndColoursAtAGoodQuality)
{
    // A flat colour at quality 0.95 stays within 3 on each channel; the low quality is only
    // checked to give a smaller file than quality 1.0 for the same sample picture.
    auto original = Image::filled(20, 10, Color::rgb255(40, 120, 220));
    std::string best = original->jpegData(0.95);
    std::string worst = sample()->jpegData(0.05);
    auto decoded = Image::decode(best);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->pixelWidth(), 20);
    EXPECT_EQ(decoded->pixelHeight(), 10);
    // The middle pixel, away from the part-filled blocks at the picture's edges.
    auto p = decoded->pixelAt(10, 5);
    EXPECT_NEAR(p.red, 40, 3);
    EXPECT_NEAR(p.green, 120, 3);
    EXPECT_NEAR(p.blue, 220, 3);
    EXPECT_EQ(p.alpha, 255);
    EXPECT_LT(worst.size(), sample()->jpegData(1.0).size());
}

// An image's JPEG is written from its own premultiplied pixels, with no
// bitmap between: byte for byte the JPEG of its upright bitmap, translucent
// pixels (drawn over black) and a stored turn included.
TEST(ImageCodecTest, AnImagesJpegIsTheJpegOfItsUprightBitmap)
{
    // Every alpha value with colours up to it and beyond, at an odd size, so
    // that the edge blocks are part-filled.
    RgbaBitmap stored{37, 23, {}};
    // A fixed linear congruential sequence seeded with 7: its top three bytes give red, green and
    // blue, and alpha is the index cut to a byte, so the 851 pixels pass every alpha value at
    // least three times.
    std::uint32_t state = 7;
    for (int i = 0; i < stored.width * stored.height; ++i) {
        state = state * 1664525u + 1013904223u;
        stored.pixels.insert(stored.pixels.end(), {static_cast<std::uint8_t>(state >> 24),
                                                   static_cast<std::uint8_t>(state >> 16),
                                                   static_cast<std::uint8_t>(state >> 8), static_cast<std::uint8_t>(i)});
    }
    // Right swaps the sides, so its upright bitmap is 23 x 37 and the stored pixels must be turned
    // before they are encoded.
    for (auto orientation : {ImageOrientation::Up, ImageOrientation::Right}) {
        SCOPED_TRACE(static_cast<int>(orientation));
        auto image = Image::fromBitmap(stored, 1, orientation);
        ASSERT_TRUE(image);
        const std::string jpeg = image->jpegData(0.9);
        // The same quality goes to both encoders, so any difference in the pixels either one
        // encodes shows as different bytes.
        EXPECT_TRUE(jpeg == JpegCodec::encode(image->upright()->bitmap(), 0.9)) << "not the bitmap's JPEG";
        auto decoded = Image::decode(jpeg);
        ASSERT_TRUE(decoded);
        // Sizes in points agree after the round trip, the swapped sides of Right included.
        EXPECT_EQ(decoded->size(), image->size());
    }
}

TEST(ImageCodecTest, EncodingWritesThePictureUpright)
{
    // Red then blue side by side; turned Right, the picture is written 1 x 2 with red on top and
    // blue beneath.
    RgbaBitmap stored{2, 1, {255, 0, 0, 255, 0, 0, 255, 255}};
    auto turned = Image::fromBitmap(stored, 1, ImageOrientation::Right);
    auto decoded = Image::decode(turned->pngData());
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->pixelWidth(), 1);
    EXPECT_EQ(decoded->pixelHeight(), 2);
    EXPECT_EQ(decoded->pixelAt(0, 0).red, 255);
    EXPECT_EQ(decoded->pixelAt(0, 1).blue, 255);
}

TEST(ImageCodecTest, DamagedTruncatedOrHugeImagesAreRefused)
{
    std::string png = sample()->pngData();
    std::string jpeg = sample()->jpegData(0.8);
    std::string flipped = png;
    // XOR with 0x5a turns four bits of the byte halfway through, leaving the length as it was.
    flipped[png.size() / 2] ^= 0x5a;
    // The huge headers claim 100000 x 100000 and 60000 x 60000, 40 GB and 14.4 GB of RGBA. The
    // 5000 x 5000 ones claim 100 MB, but their data runs out long before that.
    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"text", "<html>not an image</html>"},
        {"png signature only", png.substr(0, 8)},
        {"truncated png", png.substr(0, png.size() / 2)},
        {"corrupt png", flipped},
        {"truncated jpeg", jpeg.substr(0, jpeg.size() / 2)},
        {"jpeg header only", jpeg.substr(0, 20)},
        {"huge png", pngClaiming(100000, 100000)},
        {"huge jpeg", jpegClaiming(60000, 60000)},
        {"png declaring more rows than its data holds", pngClaiming(5000, 5000)},
        {"jpeg declaring more blocks than its data holds", jpegClaiming(5000, 5000)},
    };
    for (const auto& [name, data] : cases)
        EXPECT_FALSE(Image::decode(data)) << name;
}

TEST(ImageCodecTest, PngColoursMatchLibpngsSimplifiedReaderInEveryLayout)
{
    // Samples from a fixed pseudo-random sequence, so every layout meets many values.
    auto samples = [](std::size_t count, unsigned below) {
        std::vector<std::uint8_t> out(count);
        std::uint32_t state = 12345;
        for (auto& byte : out) {
            // Each byte is the state's bits from 16 up, taken modulo below, so with below at 256
            // any byte value can appear.
            state = state * 1103515245u + 12345u;
            byte = static_cast<std::uint8_t>((state >> 16) % below);
        }
        return out;
    };
    struct Case {
        const char* name;
        PngLayout layout;
        int bitsPerPixel;
        // Samples stay below this; 16 for the 8-bit palette keeps every index under the 16 given
        // in its layout.
        unsigned sampleBelow = 256;
    };
    const Case cases[] = {
        {"gray 1 bit", {13, 5, PNG_COLOR_TYPE_GRAY, 1}, 1},
        {"gray 4 bit interlaced", {13, 11, PNG_COLOR_TYPE_GRAY, 4, true}, 4},
        {"gray 8 bit", {13, 5, PNG_COLOR_TYPE_GRAY, 8}, 8},
        {"gray 16 bit", {13, 5, PNG_COLOR_TYPE_GRAY, 16}, 16},
        {"gray and alpha", {13, 5, PNG_COLOR_TYPE_GRAY_ALPHA, 8}, 16},
        {"gray and alpha 16 bit, gamma 1.0", {13, 5, PNG_COLOR_TYPE_GRAY_ALPHA, 16, false, 1.0}, 32},
        {"palette with transparency", {13, 5, PNG_COLOR_TYPE_PALETTE, 8, false, 0, 16}, 8, 16},
        {"palette 4 bit", {13, 5, PNG_COLOR_TYPE_PALETTE, 4, false, 0, 16}, 4},
        {"rgb", {13, 5, PNG_COLOR_TYPE_RGB, 8}, 24},
        {"rgb, gamma 1.0", {13, 5, PNG_COLOR_TYPE_RGB, 8, false, 1.0}, 24},
        {"rgb 16 bit", {13, 5, PNG_COLOR_TYPE_RGB, 16}, 48},
        {"rgba interlaced", {13, 11, PNG_COLOR_TYPE_RGB_ALPHA, 8, true}, 32},
        {"rgba 16 bit, gamma 0.8", {13, 5, PNG_COLOR_TYPE_RGB_ALPHA, 16, false, 0.8}, 64},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Bytes in one raw row: 13 pixels of 1 bit take (13 + 7) / 8 = 2, and 13 of 48 bits take
        // 78. The samples fill exactly that many rows of data.
        const std::size_t rowBytes = (static_cast<std::size_t>(c.layout.width) * c.bitsPerPixel + 7) / 8;
        const std::string png = pngOf(c.layout, samples(rowBytes * c.layout.height, c.sampleBelow));

        // libpng's simplified reader turns the same file into 8-bit RGBA, with its own handling of
        // gamma and transparency, as the reference for the codec's decode.
        png_image reference{};
        reference.version = PNG_IMAGE_VERSION;
        ASSERT_TRUE(png_image_begin_read_from_memory(&reference, png.data(), png.size()));
        reference.format = PNG_FORMAT_RGBA;
        PixelBytes expected(PNG_IMAGE_SIZE(reference));
        // A row stride of 0 asks libpng for rows packed one after another, the layout the decoded
        // bitmap is compared in.
        ASSERT_TRUE(png_image_finish_read(&reference, nullptr, expected.data(), 0, nullptr));

        auto decoded = PngCodec::decode(png);
        ASSERT_TRUE(decoded);
        EXPECT_EQ(decoded->width, c.layout.width);
        EXPECT_EQ(decoded->height, c.layout.height);
        EXPECT_EQ(decoded->pixels, expected);
    }
}

TEST(ImageCodecTest, APictureCutShortIsRefusedInEveryCoding)
{
    const RgbaBitmap picture = gradient(96, 64);
    // Cuts the file and appends an end-of-image marker, so the cut file still ends as a whole JPEG
    // does.
    auto withEnd = [](const std::string& jpeg, std::size_t length) { return jpeg.substr(0, length) + "\xff\xd9"; };
    struct Case {
        std::string name;
        std::string whole;
        std::string cut;
    };
    std::vector<Case> cases;
    for (bool interlaced : {false, true}) {
        std::string png = pngOf({96, 64, PNG_COLOR_TYPE_RGB_ALPHA, 8, interlaced}, picture.pixels);
        cases.push_back({interlaced ? "interlaced png" : "png", png, png.substr(0, png.size() * 3 / 4)});
        // Whole chunks and a whole data stream, which holds fewer rows than the
        // header declares: the rows never written are refused with the picture.
        RgbaBitmap top = picture;
        // Only the top 48 of 64 rows, 96 * 48 * 4 bytes, are encoded; the header is then made to
        // declare 96 x 64.
        top.height = 48;
        top.pixels.resize(96 * 48 * 4);
        std::string shortRows = pngOf({96, 48, PNG_COLOR_TYPE_RGB_ALPHA, 8, interlaced}, top.pixels);
        cases.push_back({interlaced ? "interlaced png whose rows run out" : "png whose rows run out", png,
                         withDeclaredSize(shortRows, 96, 64)});
    }
    for (auto coding : {JpegCoding::Baseline, JpegCoding::ScanPerComponent, JpegCoding::Progressive}) {
        std::string jpeg = jpegOf(picture, coding);
        std::string name = nameOf(coding);
        cases.push_back({name + " jpeg cut", jpeg, jpeg.substr(0, jpeg.size() / 2)});
        cases.push_back({name + " jpeg cut, with its end marker", jpeg, withEnd(jpeg, jpeg.size() / 2)});
    }
    // A file with one scan a component that ends after the first scan: whole
    // scans, but the colour components were never sent.
    std::string perComponent = jpegOf(picture, JpegCoding::ScanPerComponent);
    // The second start-of-scan marker, searched for past the first; cutting there keeps the first
    // scan alone.
    std::size_t secondScan = perComponent.find("\xff\xda", perComponent.find("\xff\xda") + 2);
    cases.push_back({"jpeg ending after its first component's scan", perComponent, withEnd(perComponent, secondScan)});

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto whole = Image::decode(c.whole);
        ASSERT_TRUE(whole);
        EXPECT_EQ(whole->pixelWidth(), 96);
        EXPECT_EQ(whole->pixelHeight(), 64);
        EXPECT_FALSE(Image::decode(c.cut));
        // Reduced for a smaller view, as it is read, it is refused the same.
        auto reduced = Image::decode(c.whole, {24, 16});
        ASSERT_TRUE(reduced);
        EXPECT_EQ(reduced->pixelWidth(), 24);
        EXPECT_FALSE(Image::decode(c.cut, {24, 16}));
    }
}

TEST(ImageCodecTest, ArithmeticCodedJpegIsRefusedAsItsTruncationCannotBeTold)
{
    // Half the data and an end marker decode without a warning as a whole
    // picture with junk rows, exactly as a whole file does.
    const std::string jpeg = jpegOf(gradient(96, 64), JpegCoding::Arithmetic);
    // Refused whole as well as cut, since nothing in the decode tells the two apart.
    EXPECT_FALSE(JpegCodec::decode(jpeg));
    EXPECT_FALSE(JpegCodec::decode(jpeg.substr(0, jpeg.size() / 2) + "\xff\xd9"));
}

TEST(ImageCodecTest, AJpegWhoseScansGoOverItsBlocksMoreThanPicturesNeedIsRefusedBeforeDecoding)
{
    // Sixteen passes over each block on average are taken. A 64 x 64 grey
    // picture has 64 blocks, and each of its scans goes over all of them; in
    // colour the first scan goes over the three components' 192 blocks and
    // each other over one component's 64, so 46 scans make 3072 = 16 x 192.
    struct Case {
        const char* name;
        std::string jpeg;
        bool decoded;
    };
    // Grey at 16 scans makes 16 x 64 = 1024 block passes, exactly the limit, and 17 make 1088.
    // Colour at 47 makes 192 + 46 x 64 = 3136. At 4900 x 4900 there are 613 x 613 = 375769 blocks,
    // and 499 scans pass over each of them 499 times, far past sixteen.
    const Case cases[] = {
        {"grey, 16 scans", flatProgressiveJpeg(64, 64, 1, 16), true},
        {"grey, 17 scans", flatProgressiveJpeg(64, 64, 1, 17), false},
        {"colour, 46 scans", flatProgressiveJpeg(64, 64, 3, 46), true},
        {"colour, 47 scans", flatProgressiveJpeg(64, 64, 3, 47), false},
        // Seconds of work in 66 KB, under the cap of 500 scans.
        {"grey 4900 x 4900, 499 scans", flatProgressiveJpeg(4900, 4900, 1, 499), false},
        {"ordinary progressive photo", jpegOf(gradient(320, 240), JpegCoding::Progressive), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto bitmap = JpegCodec::decode(c.jpeg);
        ASSERT_EQ(bitmap.has_value(), c.decoded);
        // Only the flat pictures' names mention scans; their first pixel must come out mid grey
        // and opaque, not just any bitmap.
        if (bitmap && std::string(c.name).find("scans") != std::string::npos) {
            EXPECT_EQ(std::vector<std::uint8_t>(bitmap->pixels.begin(), bitmap->pixels.begin() + 4),
                      (std::vector<std::uint8_t>{128, 128, 128, 255}));
        }
    }
}

TEST(ImageCodecTest, APictureReducedForASmallerViewAveragesWhatEachPixelCovers)
{
    // Four quadrants of 32 x 24: red, green and blue, and a transparent one
    // whose colour is white; reduced to a quarter, each pixel of the result
    // covers a block of one quadrant.
    RgbaBitmap quadrants{64, 48, {}};
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) {
            // Index 0 is top left (red), 1 top right (green), 2 bottom left (blue), and 3 bottom
            // right, with every channel 255 and alpha 0.
            const int quadrant = (y >= 24) * 2 + (x >= 32);
            const std::uint8_t red = quadrant == 0 || quadrant == 3 ? 255 : 0;
            const std::uint8_t green = quadrant == 1 || quadrant == 3 ? 255 : 0;
            const std::uint8_t blue = quadrant >= 2 ? 255 : 0;
            quadrants.pixels.insert(quadrants.pixels.end(), {red, green, blue, quadrant == 3 ? std::uint8_t{0} : std::uint8_t{255}});
        }
    // Opaque red columns between transparent white ones: a transparent pixel
    // lends no colour to the pixel it shares.
    RgbaBitmap stripes{16, 16, {}};
    // Even pixels are opaque red and odd ones white with alpha 0; the width of 16 is even, so they
    // form columns. Halved, each result pixel covers one of each, giving alpha (255 + 0) / 2,
    // about 128, and red as its only colour.
    for (int i = 0; i < 16 * 16; ++i)
        stripes.pixels.insert(stripes.pixels.end(), {255, static_cast<std::uint8_t>(i % 2 ? 255 : 0),
                                                     static_cast<std::uint8_t>(i % 2 ? 255 : 0),
                                                     static_cast<std::uint8_t>(i % 2 ? 0 : 255)});
    const Image::Pixel red{255, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 255};
    struct Probe {
        int x, y;
        Image::Pixel pixel;
    };
    struct Case {
        std::string name;
        std::string file;
        PixelSize shown;
        int width, height;
        std::vector<Probe> probes;
        int tolerance;
        // Expected width in points, unchanged by the reduction: 64 for the quadrants, 16 for the
        // stripes.
        double points = 64;  // the picture's own width
    };
    // At 16 x 12 each quadrant is 8 x 6, so these probes sit inside one quadrant each, the last in
    // the transparent one.
    const std::vector<Probe> quadrantProbes{{2, 2, red}, {13, 2, green}, {2, 9, blue}, {13, 9, {0, 0, 0, 0}}};
    const std::vector<Probe> opaqueProbes{{2, 2, red}, {13, 2, green}, {2, 9, blue}};
    // JPEG keeps no alpha, so its cases are encoded from a fully opaque copy.
    RgbaBitmap opaque = quadrants;
    for (std::size_t i = 3; i < opaque.pixels.size(); i += 4)
        opaque.pixels[i] = 255;
    // Expected sizes cover the view on both sides at the picture's proportions and never exceed
    // the picture. A 16 x 8 view gets 16 x 12, 10 x 8 gets 11 x 8 (8 x 64 / 48 is about 10.67),
    // and 100 x 100 gets 64 x 48. Tolerances are 0 for PNG and 16 or 24 for JPEG.
    const Case cases[] = {
        {"png", PngCodec::encode(quadrants), {16, 12}, 16, 12, quadrantProbes, 0},
        {"interlaced png", pngOf({64, 48, PNG_COLOR_TYPE_RGB_ALPHA, 8, true}, quadrants.pixels), {16, 12}, 16, 12,
         quadrantProbes, 0},
        {"png for a view of other proportions", PngCodec::encode(quadrants), {16, 8}, 16, 12, quadrantProbes, 0},
        {"png of transparent stripes", PngCodec::encode(stripes), {8, 8}, 8, 8, {{3, 3, {255, 0, 0, 128}}}, 0, 16},
        // The decoder's own scale, a quarter, with nothing left to reduce.
        {"baseline jpeg", jpegOf(opaque, JpegCoding::Baseline), {16, 12}, 16, 12, opaqueProbes, 16},
        // An eighth of 64 x 48 is too small: a quarter, then reduced as read.
        {"progressive jpeg", jpegOf(opaque, JpegCoding::Progressive), {10, 8}, 11, 8,
         {{1, 1, red}, {9, 1, green}, {1, 6, blue}}, 24},
        {"jpeg for a view larger than it", jpegOf(opaque, JpegCoding::Baseline), {100, 100}, 64, 48,
         {{8, 8, red}, {55, 8, green}, {8, 40, blue}}, 16},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto image = Image::decode(c.file, c.shown);
        ASSERT_TRUE(image);
        ASSERT_EQ(image->pixelWidth(), c.width);
        ASSERT_EQ(image->pixelHeight(), c.height);
        EXPECT_NEAR(image->size().width, c.points, 1e-9) << "the picture keeps its own size in points";
        for (const auto& probe : c.probes) {
            const Image::Pixel got = image->pixelAt(probe.x, probe.y);
            SCOPED_TRACE("at " + std::to_string(probe.x) + "," + std::to_string(probe.y));
            EXPECT_NEAR(got.alpha, probe.pixel.alpha, 1);
            if (probe.pixel.alpha == 0)
                continue;
            EXPECT_NEAR(got.red, probe.pixel.red, c.tolerance + 1);
            EXPECT_NEAR(got.green, probe.pixel.green, c.tolerance + 1);
            EXPECT_NEAR(got.blue, probe.pixel.blue, c.tolerance + 1);
        }
    }
}

namespace {

// Four quadrants of 32 x 24: red, green, blue and a dark orange that needs
// black ink as well as colour.
RgbaBitmap inkQuadrants()
{
    RgbaBitmap bitmap{64, 48, {}};
    const std::uint8_t colours[4][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {200, 100, 40}};
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) {
            // The quadrant index as in the quadrants above: 0 top left to 3 bottom right.
            const auto& c = colours[(y >= 24) * 2 + (x >= 32)];
            bitmap.pixels.insert(bitmap.pixels.end(), {c[0], c[1], c[2], 255});
        }
    return bitmap;
}

} // namespace

TEST(ImageCodecTest, CmykAndYcckJpegsComeOutInTheirColours)
{
    const RgbaBitmap picture = inkQuadrants();
    struct Probe {
        int x, y;
        Image::Pixel pixel;
    };
    const Image::Pixel red{255, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 255}, orange{200, 100, 40, 255};
    // Each of the three CMYK codings is read whole, progressive and reduced, and must give the
    // same four colours.
    for (auto coding : {CmykCoding::Plain, CmykCoding::Adobe, CmykCoding::Ycck}) {
        struct Case {
            std::string name;
            std::string jpeg;
            PixelSize shown;
            std::vector<Probe> probes;
        };
        const Case cases[] = {
            {"whole", cmykJpegOf(picture, coding), {}, {{8, 6, red}, {56, 6, green}, {8, 42, blue}, {56, 42, orange}}},
            {"progressive", cmykJpegOf(picture, coding, true), {},
             {{8, 6, red}, {56, 6, green}, {8, 42, blue}, {56, 42, orange}}},
            // An eighth by the decoder's own scale, then reduced as read.
            {"for a smaller view", cmykJpegOf(picture, coding), {10, 8},
             {{1, 1, red}, {9, 1, green}, {1, 6, blue}, {9, 6, orange}}},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(nameOf(coding)) + ", " + c.name);
            auto image = Image::decode(c.jpeg, c.shown);
            ASSERT_TRUE(image) << "refused";
            // pictureSize stays 64 x 48 even when the pixels are reduced for a view.
            EXPECT_EQ(image->pictureSize(), (PixelSize{64, 48}));
            for (const auto& probe : c.probes) {
                SCOPED_TRACE("at " + std::to_string(probe.x) + "," + std::to_string(probe.y));
                const Image::Pixel got = image->pixelAt(probe.x, probe.y);
                EXPECT_EQ(got.alpha, 255);
                // The ink conversion is allowed 12 either way on each channel.
                EXPECT_NEAR(got.red, probe.pixel.red, 12);
                EXPECT_NEAR(got.green, probe.pixel.green, 12);
                EXPECT_NEAR(got.blue, probe.pixel.blue, 12);
            }
        }
    }
}

TEST(ImageCodecTest, AJpegIsTurnedUprightAsItsExifOrientationSays)
{
    // The stored pixels shown in the EXIF code's orientation, as the phone
    // draws them (Image::upright), are what the decoder gives, whole and for
    // an upright view a quarter of the picture's size.
    const std::string stored = jpegOf(inkQuadrants(), JpegCoding::Baseline);
    const auto asStored = Image::decode(stored);
    const auto reducedAsStored = Image::decode(stored, {16, 12});
    ASSERT_TRUE(asStored && reducedAsStored);
    struct Case {
        int code;
        bool bigEndian;
    };
    // All eight codes in big-endian TIFF, and two of them again in little-endian.
    const Case cases[] = {{1, true}, {2, true}, {3, true}, {4, true}, {5, true},
                          {6, true}, {7, true}, {8, true}, {6, false}, {8, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE("EXIF " + std::to_string(c.code) + (c.bigEndian ? ", big-endian" : ", little-endian"));
        const ImageOrientation orientation = orientationFromExif(c.code);
        const std::string jpeg = withExifOrientation(stored, c.code, c.bigEndian);
        // Codes whose orientation swaps the sides give an upright 48 x 64.
        const PixelSize upright = swapsSides(orientation) ? PixelSize{48, 64} : PixelSize{64, 48};

        const auto whole = Image::decode(jpeg);
        ASSERT_TRUE(whole);
        // The decoder applies the turn itself, so the image it answers is stored upright with
        // orientation Up.
        EXPECT_EQ(whole->orientation(), ImageOrientation::Up);
        EXPECT_EQ(whole->pictureSize(), upright);
        // Expected pixels: the decode without EXIF, given the code's orientation and then drawn
        // upright.
        EXPECT_EQ(whole->bitmap().pixels, asStored->withOrientation(orientation)->upright()->bitmap().pixels);

        // A quarter of each upright side: 16 x 12, or 12 x 16 when the sides swap.
        const PixelSize view{upright.width / 4, upright.height / 4};
        const auto reduced = Image::decode(jpeg, view);
        ASSERT_TRUE(reduced);
        ASSERT_EQ((PixelSize{reduced->pixelWidth(), reduced->pixelHeight()}), view);
        EXPECT_EQ(reduced->pictureSize(), upright);
        EXPECT_NEAR(reduced->size().width, upright.width, 1e-9) << "the picture keeps its upright size in points";
        EXPECT_EQ(reduced->bitmap().pixels,
                  reducedAsStored->withOrientation(orientation)->upright()->bitmap().pixels);
    }
}

TEST(ImageCodecTest, AnExifOrientationIsReadOnlyWhereItIsWhole)
{
    const std::string jpeg = jpegOf(gradient(16, 16), JpegCoding::Baseline);
    const std::string turned = withExifOrientation(jpeg, 6);
    // The segment starts after the start of image; its TIFF data at 12, IFD0
    // at 20, the orientation entry (the second) at 34.
    auto patched = [&](std::size_t at, std::string_view bytes) {
        std::string out = turned;
        out.replace(at, bytes.size(), bytes);
        return out;
    };
    // Two bytes of start of image, four of marker and length, six of identifier, the eight-byte
    // TIFF header, a two-byte entry count, two 12-byte entries and a four-byte next-IFD offset:
    // 50.
    const std::size_t segmentEnd = 2 + 4 + 6 + 8 + 2 + 24 + 4;
    // The segment sits right after the start of image, so the original's next marker must follow
    // it at 50.
    ASSERT_EQ(turned.substr(segmentEnd, 2), jpeg.substr(2, 2)) << "the fixture's layout moved";
    struct Case {
        const char* name;
        std::string jpeg;
        ImageOrientation orientation;
    };
    // The orientation entry has its tag at 34, type at 36, count at 38 and value at 42. The
    // patches set the type to 4, the count to 2, the IFD0 offset at 16 past the end, and the TIFF
    // byte order at 12 to something else. The segment length at 4 is set either to 36, so the
    // segment ends at 40 inside the entry, or to more than the file holds. Each of these must give
    // Up.
    const Case cases[] = {
        {"none", jpeg, ImageOrientation::Up},
        {"big-endian 6", turned, ImageOrientation::Right},
        {"little-endian 8", withExifOrientation(jpeg, 8, false), ImageOrientation::Left},
        {"code 9", withExifOrientation(jpeg, 9), ImageOrientation::Up},
        {"orientation as a long", patched(36, std::string("\0\4", 2)), ImageOrientation::Up},
        {"two orientations counted", patched(38, std::string("\0\0\0\2", 4)), ImageOrientation::Up},
        {"IFD0 past the segment's end", patched(16, "\xff\xff\xff\x00"), ImageOrientation::Up},
        {"orientation entry past the segment's end", patched(4, std::string("\0\x24", 2)), ImageOrientation::Up},
        {"segment longer than the file", patched(4, "\xff\xf0"), ImageOrientation::Up},
        {"other than TIFF", patched(12, "XX"), ImageOrientation::Up},
        {"after the first scan", jpeg.substr(0, jpeg.size() - 2) + turned.substr(2, segmentEnd - 2) + "\xff\xd9",
         ImageOrientation::Up},
        {"cut in its header", turned.substr(0, 24), ImageOrientation::Up},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(jpegExifOrientation(c.jpeg), c.orientation);
    }
}
