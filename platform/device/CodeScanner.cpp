// Reads barcodes from pictures and passes them to the scanners that are running. A function-local
// registry keeps weak pointers to every scanner that create() made, and create() refuses when the
// camera flag is off. show() runs each running scanner's own rectangle and formats through read().
// read() turns the picture upright, crops the fractional rectangle, flattens it to grey over white
// and hands it to ZXing. Each scanner's results are posted to the main queue and checked again
// there. A scanner must be started before show() will look at it.
#define ZX_USE_UTF8 1
#include "platform/device/CodeScanner.h"

#include <ZXing/ReadBarcode.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

#include "platform/device/Camera.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/Image.h"

namespace platform {

namespace {

// The registry holds weak pointers, so it never keeps a scanner alive. It is built on first use.
std::vector<std::weak_ptr<CodeScanner>>& scanners()
{
    static std::vector<std::weak_ptr<CodeScanner>> list;
    return list;
}

// The fallback return after the switch covers values outside the four enumerators, which map to
// QR.
ZXing::BarcodeFormat zxingFormat(CodeFormat format)
{
    switch (format) {
    case CodeFormat::QR: return ZXing::BarcodeFormat::QRCode;
    case CodeFormat::Code128: return ZXing::BarcodeFormat::Code128;
    case CodeFormat::EAN13: return ZXing::BarcodeFormat::EAN13;
    case CodeFormat::EAN8: return ZXing::BarcodeFormat::EAN8;
    }
    return ZXing::BarcodeFormat::QRCode;
}

// Works in reverse by trying each of the four kinds. Any other ZXing format gives nothing, and
// read() then drops that result.
std::optional<CodeFormat> codeFormat(ZXing::BarcodeFormat format)
{
    for (CodeFormat f : {CodeFormat::QR, CodeFormat::Code128, CodeFormat::EAN13, CodeFormat::EAN8})
        if (zxingFormat(f) == format)
            return f;
    return std::nullopt;
}

} // namespace

std::shared_ptr<CodeScanner> CodeScanner::create()
{
    if (!Camera::isAvailable())
        return nullptr;
    auto scanner = std::make_shared<CodeScanner>();
    // Expired entries are pruned on every create, so the list does not grow with dead scanners.
    std::erase_if(scanners(), [](const auto& s) { return s.expired(); });
    scanners().push_back(scanner);
    return scanner;
}

void CodeScanner::start()
{
    running_ = true;
}

void CodeScanner::stop()
{
    running_ = false;
}

std::vector<ScannedCode> CodeScanner::read(const Image& image, const Rect& roi, const std::vector<CodeFormat>& formats)
{
    auto upright = image.upright();
    if (!upright)
        return {};
    RgbaBitmap bitmap = upright->bitmap();
    // The fractional rectangle in pixels, kept inside the picture.
    int x0 = std::clamp(static_cast<int>(std::floor(roi.minX() * bitmap.width)), 0, bitmap.width);
    int y0 = std::clamp(static_cast<int>(std::floor(roi.minY() * bitmap.height)), 0, bitmap.height);
    int x1 = std::clamp(static_cast<int>(std::ceil(roi.maxX() * bitmap.width)), 0, bitmap.width);
    int y1 = std::clamp(static_cast<int>(std::ceil(roi.maxY() * bitmap.height)), 0, bitmap.height);
    if (x1 <= x0 || y1 <= y0)
        return {};
    int w = x1 - x0, h = y1 - y0;
    // Grey levels over a white ground, so a transparent margin reads as quiet zone.
    std::vector<std::uint8_t> grey(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::uint8_t* p = &bitmap.pixels[(static_cast<std::size_t>(y + y0) * bitmap.width + x + x0) * 4];
            // Luminance uses weights of 299, 587 and 114 per thousand on red, green and blue. The
            // next step blends it with white by alpha: at alpha 255 it stays as it is, and at
            // alpha 0 it becomes 255. With lum 0 and alpha 128 it gives 255*127/255 = 127.
            unsigned lum = (299u * p[0] + 587u * p[1] + 114u * p[2]) / 1000u;
            grey[static_cast<std::size_t>(y) * w + x] =
                static_cast<std::uint8_t>((lum * p[3] + 255u * (255u - p[3])) / 255u);
        }

    ZXing::BarcodeFormats wanted;
    // An empty format list asks for all four kinds.
    for (CodeFormat f : formats.empty() ? std::vector{CodeFormat::QR, CodeFormat::Code128, CodeFormat::EAN13,
                                                      CodeFormat::EAN8}
                                        : formats)
        wanted |= zxingFormat(f);
    ZXing::DecodeHints hints;
    hints.setFormats(wanted);
    // Try-harder and try-rotate make ZXing search longer and also try the image turned, so a code
    // that is not straight can still be found.
    hints.setTryHarder(true);
    hints.setTryRotate(true);

    std::vector<ScannedCode> codes;
    ZXing::ImageView view(grey.data(), w, h, ZXing::ImageFormat::Lum);
    for (const auto& result : ZXing::ReadBarcodes(view, hints)) {
        if (!result.isValid())
            continue;
        if (auto format = codeFormat(result.format()))
            codes.push_back({*format, result.text()});
    }
    return codes;
}

// The decoding runs on the caller's thread. The result counts scanners that found at least one
// code, not codes. Each posted closure copies the codes and holds only a weak pointer. It checks
// running_ again at delivery, so a scanner stopped or released in between hears nothing.
int CodeScanner::show(const std::shared_ptr<Image>& frame)
{
    if (!frame)
        return 0;
    int found = 0;
    std::erase_if(scanners(), [](const auto& s) { return s.expired(); });
    for (const auto& weak : scanners()) {
        auto scanner = weak.lock();
        if (!scanner || !scanner->running_)
            continue;
        auto codes = read(*frame, scanner->rectOfInterest_, scanner->formats_);
        if (codes.empty())
            continue;
        ++found;
        MainQueue::post([weak, codes] {
            auto scanner = weak.lock();
            if (scanner && scanner->running_ && scanner->onCodes)
                scanner->onCodes(codes);
        });
    }
    return found;
}

// Only empties the registry. A scanner still held elsewhere stays alive, but show() no longer
// reaches it.
void CodeScanner::reset()
{
    scanners().clear();
}

} // namespace platform
