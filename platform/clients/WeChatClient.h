#pragma once

#include <optional>
#include <string>

#include "platform/clients/WeChatPayRequest.h"

namespace platform {

// Stand-in for the WeChat client library. The WeChat app answers a payment by
// opening this app's URL "<app id>://pay/?returnKey=&ret=<code>" (0 paid, -2
// cancelled, others failed); the harness or the runner answers a pending payment
// and opens that URL into the app as WeChat (kSourceApplication); a payment
// answered 0 is told to the merchant's server first (PaymentNotices), as the
// provider's notice of the prepay id it was handed. Calls are
// recorded in ClientEvents under "wechat".
class WeChatClient {
public:
    static constexpr const char* kSourceApplication = "com.tencent.xin";

    static bool registerApp(const std::string& appId);
    static bool isInstalled();
    // Hands the payment to the WeChat app; false when it is not installed or no
    // app id was registered, and then nothing is pending.
    static bool sendPayRequest(const WeChatPayRequest& request);

    // Stand-in controls.
    static void setInstalled(bool installed);
    // Answers the pending payment: the URL WeChat opens this app with, or nothing
    // when no payment is pending.
    static std::optional<std::string> answerPayment(int ret);
    static void reset();
};

} // namespace platform
