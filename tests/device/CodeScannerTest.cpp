/*
 * Tests CodeScanner on pictures drawn with ZXing. The static read finds each kind of code within a
 * rectangle of interest and a format filter. Scanners created from the camera, while running, hear
 * codes from show through onCodes. Delivery goes through the main run loop, so the test drains it
 * before checking, and a scanner stopped before the drain hears nothing more.
 */
#include <gtest/gtest.h>

#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/device/Camera.h"
#include "platform/device/CodeScanner.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/Image.h"

using namespace platform;

namespace {

// A white picture of 400 x 240 pixels with the code drawn in its left half.
std::shared_ptr<Image> pictureOf(ZXing::BarcodeFormat format, const std::string& text,
                                 ImageOrientation orientation = ImageOrientation::Up)
{
    bool square = format == ZXing::BarcodeFormat::QRCode;
    // A QR code is drawn 160 pixels square and other codes 180 x 80, each with a 10-pixel margin.
    int w = square ? 160 : 180, h = square ? 160 : 80;
    auto matrix = ZXing::MultiFormatWriter(format).setMargin(10).setEncoding(ZXing::CharacterSet::UTF8).encode(text, w, h);
    RgbaBitmap bitmap{400, 240, PixelBytes(400 * 240 * 4, 255)};
    // Dark modules are copied at offset (10, 40), zeroing the colour bytes and keeping alpha at
    // 255. The code then spans at most x 10 to 190, inside the left half of the 400-pixel width.
    for (int y = 0; y < matrix.height(); ++y)
        for (int x = 0; x < matrix.width(); ++x)
            if (matrix.get(x, y))
                for (int k = 0; k < 3; ++k)
                    bitmap.pixels[((y + 40) * 400 + x + 10) * 4 + k] = 0;
    return Image::fromBitmap(bitmap, 1, orientation);
}

// The whole picture as a rectangle of interest, given in fractions from 0 to 1.
const Rect kWhole{0, 0, 1, 1};

} // namespace

TEST(CodeScannerTest, ReadsEachKindOfCodeInsideTheRectangleOfInterest)
{
    struct Case {
        ZXing::BarcodeFormat zxing;
        CodeFormat format;
        std::string text;
    };
    const Case cases[] = {
        {ZXing::BarcodeFormat::QRCode, CodeFormat::QR, "http://127.0.0.1/page?id=7&t=扫"},
        {ZXing::BarcodeFormat::EAN13, CodeFormat::EAN13, "5901234123457"},
        {ZXing::BarcodeFormat::EAN8, CodeFormat::EAN8, "96385074"},
        {ZXing::BarcodeFormat::Code128, CodeFormat::Code128, "QUELMORA-42"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto picture = pictureOf(c.zxing, c.text);
        EXPECT_EQ(CodeScanner::read(*picture, kWhole, {}), (std::vector<ScannedCode>{{c.format, c.text}}));
        // The left half {0, 0, 0.5, 1} holds the code, and naming its format still finds it; the
        // empty list in the first read finds every kind.
        EXPECT_EQ(CodeScanner::read(*picture, {0, 0, 0.5, 1}, {c.format}).size(), 1u);
        EXPECT_TRUE(CodeScanner::read(*picture, {0.5, 0, 0.5, 1}, {}).empty()) << "the code lies outside";
    }
    auto qr = pictureOf(ZXing::BarcodeFormat::QRCode, "only QR");
    // A format list that leaves out QR finds nothing in a QR picture.
    EXPECT_TRUE(CodeScanner::read(*qr, kWhole, {CodeFormat::EAN13, CodeFormat::EAN8}).empty());
    // A picture handed in turned, as a camera stores it, is read upright.
    auto turned = pictureOf(ZXing::BarcodeFormat::EAN13, "5901234123457", ImageOrientation::Right);
    EXPECT_EQ(CodeScanner::read(*turned, kWhole, {}).size(), 1u);
    // A plain white picture yields no codes.
    EXPECT_TRUE(CodeScanner::read(*Image::filled(50, 50, Color::white()), kWhole, {}).empty());
}

TEST(CodeScannerTest, RunningScannersHearTheirCodesOnTheMainQueueAndNotAfterStopping)
{
    auto scanner = CodeScanner::create();
    ASSERT_TRUE(scanner);
    std::vector<std::string> heard;
    scanner->onCodes = [&](const std::vector<ScannedCode>& codes) { heard.push_back(codes.at(0).text); };
    auto picture = pictureOf(ZXing::BarcodeFormat::QRCode, "http://a/1");

    // show gives 0 before start and 1 once this scanner runs.
    EXPECT_EQ(CodeScanner::show(picture), 0) << "not started yet";
    scanner->start();
    EXPECT_EQ(CodeScanner::show(picture), 1);
    // Codes are not handed over during show; they wait on the main run loop until it is drained.
    EXPECT_TRUE(heard.empty());
    RunLoop::main().drain();
    EXPECT_EQ(heard, (std::vector<std::string>{"http://a/1"}));

    CodeScanner::show(picture);
    // Stopping before the drain means the picture shown just before never reaches onCodes.
    scanner->stop();
    RunLoop::main().drain();
    EXPECT_EQ(heard.size(), 1u);

    Camera::setAvailable(false);
    // With no camera, create gives null.
    EXPECT_FALSE(CodeScanner::create());
}
