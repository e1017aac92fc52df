#include "platform/testing/StandIns.h"

#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>

#include <cstdint>
#include <exception>
#include <vector>

#include "platform/clients/AlipayClient.h"
#include "platform/clients/ClientEvents.h"
#include "platform/clients/PushClient.h"
#include "platform/clients/ShareClient.h"
#include "platform/clients/WeChatClient.h"
#include "platform/clients/WebShopClient.h"
#include "platform/device/Camera.h"
#include "platform/device/CodeScanner.h"
#include "platform/device/ImagePickerController.h"
#include "platform/device/LocationManager.h"
#include "platform/device/PhotoAlbum.h"
#include "platform/device/ReverseGeocoder.h"
#include "platform/net/WebImageCache.h"
#include "platform/net/WebImageManager.h"
#include "platform/ui/Application.h"
#include "platform/ui/WebPages.h"

namespace platform::testing {

void resetStandIns()
{
    ClientEvents::shared().clear();
    ShareClient::shared().reset();
    PushClient::reset();
    WeChatClient::reset();
    AlipayClient::shared().reset();
    WebShopClient::reset();
    Camera::setAvailable(true);
    CodeScanner::reset();
    LocationManager::reset();
    ReverseGeocoder::reset();
    PhotoAlbum::reset();
    WebPages::clear();
    // A load still in flight would hold its request, and the count of requests
    // in flight that later tests wait on, for good; its decoding is over once
    // this returns, so nothing of it reaches the cache cleared next.
    WebImageManager::shared().cancelAll();
    // Pictures are cached by URL, and every test serves its own on its own port.
    WebImageCache::shared().clearMemory();
    WebImageCache::shared().setMemoryBudget(WebImageCache::kDefaultMemoryBudget);
}

bool feedLocation(double latitude, double longitude, double age)
{
    return LocationManager::feed({latitude, longitude}, age) > 0;
}

bool answerShare(int code)
{
    return ShareClient::shared().answer(code);
}

bool answerWeChatPayment(int ret)
{
    auto url = WeChatClient::answerPayment(ret);
    if (url)
        Application::shared().handleOpenURL(*url, WeChatClient::kSourceApplication);
    return url.has_value();
}

bool answerAlipayPayment(int resultStatus, bool throughWallet)
{
    if (!throughWallet)
        return AlipayClient::shared().answerPayment(resultStatus);
    auto url = AlipayClient::shared().answerThroughWallet(resultStatus);
    if (url)
        Application::shared().handleOpenURL(*url, AlipayClient::kSourceApplication);
    return url.has_value();
}

bool deliverPush(const std::string& payload)
{
    return PushClient::deliverPayload(payload);
}

bool handInPhoto(const std::shared_ptr<Image>& image, ImageOrientation orientation)
{
    auto picker = ImagePickerController::presented();
    if (!picker || !image)
        return false;
    picker->pick(image->withOrientation(orientation));
    return true;
}

bool cancelPhotoPicker()
{
    auto picker = ImagePickerController::presented();
    if (picker)
        picker->cancel();
    return picker != nullptr;
}

bool showToScanner(const std::shared_ptr<Image>& picture)
{
    return CodeScanner::show(picture) > 0;
}

bool showCodeToScanner(const std::string& text)
{
    // A white picture of 400 x 400 pixels with the code in the part the
    // scanners of the app search (from a fifth of the width and height on).
    constexpr int kSide = 400, kCode = 200, kOffset = 140;
    ZXing::BitMatrix matrix;
    try {
        matrix = ZXing::MultiFormatWriter(ZXing::BarcodeFormat::QRCode)
                     .setMargin(8)
                     .setEncoding(ZXing::CharacterSet::UTF8)
                     .encode(text, kCode, kCode);
    } catch (const std::exception&) {
        return false;
    }
    RgbaBitmap bitmap{kSide, kSide, PixelBytes(kSide * kSide * 4, 255)};
    for (int y = 0; y < matrix.height() && y + kOffset < kSide; ++y)
        for (int x = 0; x < matrix.width() && x + kOffset < kSide; ++x)
            if (matrix.get(x, y))
                for (int k = 0; k < 3; ++k)
                    bitmap.pixels[((y + kOffset) * kSide + x + kOffset) * 4 + k] = 0;
    return showToScanner(Image::fromBitmap(bitmap, 1, ImageOrientation::Up));
}

void setWebPage(const std::string& url, WebPage page)
{
    WebPages::set(url, std::move(page));
}

} // namespace platform::testing
