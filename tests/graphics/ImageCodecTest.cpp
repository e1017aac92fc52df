#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/graphics/Image.h"
#include "platform/graphics/ImageContext.h"

using namespace platform;

namespace {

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

std::uint32_t crc32(const std::string& bytes)
{
    std::uint32_t crc = 0xffffffffu;
    for (unsigned char b : bytes) {
        crc ^= b;
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void putBigEndian(std::string& s, std::size_t at, std::uint32_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        s[at + i] = static_cast<char>(v >> (8 * (bytes - 1 - i)));
}

// A valid PNG whose header claims a picture far beyond the decoder's limit.
std::string pngClaiming(std::uint32_t width, std::uint32_t height)
{
    std::string png = Image::filled(1, 1, Color::black())->pngData();
    putBigEndian(png, 16, width, 4);
    putBigEndian(png, 20, height, 4);
    putBigEndian(png, 29, crc32(png.substr(12, 17)), 4);
    return png;
}

// A JPEG whose frame header claims another size.
std::string jpegClaiming(std::uint16_t width, std::uint16_t height)
{
    std::string jpeg = Image::filled(8, 8, Color::black())->jpegData(0.5);
    auto sof = jpeg.find("\xff\xc0");
    putBigEndian(jpeg, sof + 5, height, 2);
    putBigEndian(jpeg, sof + 7, width, 2);
    return jpeg;
}

} // namespace

TEST(ImageCodecTest, PngRoundTripKeepsEveryPixel)
{
    auto original = sample();
    auto decoded = Image::decode(original->pngData());
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->bitmap().pixels, original->bitmap().pixels);
}

TEST(ImageCodecTest, JpegRoundTripKeepsSizeAndColoursAtAGoodQuality)
{
    auto original = Image::filled(20, 10, Color::rgb255(40, 120, 220));
    std::string best = original->jpegData(0.95);
    std::string worst = sample()->jpegData(0.05);
    auto decoded = Image::decode(best);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->pixelWidth(), 20);
    EXPECT_EQ(decoded->pixelHeight(), 10);
    auto p = decoded->pixelAt(10, 5);
    EXPECT_NEAR(p.red, 40, 3);
    EXPECT_NEAR(p.green, 120, 3);
    EXPECT_NEAR(p.blue, 220, 3);
    EXPECT_EQ(p.alpha, 255);
    EXPECT_LT(worst.size(), sample()->jpegData(1.0).size());
}

TEST(ImageCodecTest, EncodingWritesThePictureUpright)
{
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
    flipped[png.size() / 2] ^= 0x5a;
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
    };
    for (const auto& [name, data] : cases)
        EXPECT_FALSE(Image::decode(data)) << name;
}
