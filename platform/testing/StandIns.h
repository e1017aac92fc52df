#pragma once

#include <memory>
#include <string>

#include "platform/graphics/Image.h"
#include "platform/ui/WebPage.h"

namespace platform::testing {

// Puts every outside-client and device stand-in back to its first state and
// empties the record of client calls and the memory cache of web images, so
// no answer, event or picture leaks between tests.
void resetStandIns();

// What the outside world does, as a test tells it. Each answers whether there
// was anyone to hear it (a running client, a pending request, a presented picker).

// A location fix `age` seconds old reaches every updating location manager.
bool feedLocation(double latitude, double longitude, double age = 0);
// The oldest pending share ends with `code` (200 shared, 5052 cancelled).
bool answerShare(int code);
// WeChat returns from the pending payment by opening the app's URL with `ret`;
// a payment made (0) is first noticed to the server that set it up
// (PaymentNotices), as the provider does.
bool answerWeChatPayment(int ret);
// The pending Alipay payment ends with `resultStatus`: through its completion,
// or, through the wallet, by the wallet opening the app's return URL; a
// payment made (9000) is first noticed to the server, as WeChat's is.
bool answerAlipayPayment(int resultStatus, bool throughWallet = false);
// A pass-through payload reaches the running push client.
bool deliverPush(const std::string& payload);
// The user takes or chooses a photo in the presented picker, or cancels it.
bool handInPhoto(const std::shared_ptr<Image>& image, ImageOrientation orientation = ImageOrientation::Up);
bool cancelPhotoPicker();
// The camera sees a picture; running scanners read it.
bool showToScanner(const std::shared_ptr<Image>& picture);
// The camera sees a QR code of `text` in the middle of its picture; false also
// when the text is too long for a QR code.
bool showCodeToScanner(const std::string& text);
// The page a web view shows for `url` (and its scripts' answers).
void setWebPage(const std::string& url, WebPage page);

} // namespace platform::testing
