// A URL another app opens in this one, as the payment returns are decided. The
// first byte picks the app that opened it (WeChat or another), the rest is the
// URL; it is also read as an Alipay result's status. A payment is confirmed
// with the server only when the wallet says it was paid.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/PaymentReturn.h"
#include "core/ReplyCode.h"
#include "fuzz/FuzzCheck.h"
#include "platform/clients/WeChatClient.h"
#include "platform/foundation/Text.h"
#include "platform/net/Url.h"

namespace {

// Whether the URL's query has a "ret" whose value reads 0.
bool saysWeChatPaid(const std::string& url)
{
    auto parsed = platform::Url::parse(url);
    if (!parsed)
        return false;
    for (const std::string& part : platform::text::split(parsed->query(), "&"))
        if (part.starts_with("ret=") && ReplyCode::readText(part.substr(4)) == 0)
            return true;
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::string source = data[0] % 2 ? platform::WeChatClient::kSourceApplication : "com.other.app";
    const std::string url(reinterpret_cast<const char*>(data + 1), size - 1);

    const auto wallet = PaymentReturn::walletOf(url, source);
    if (wallet == PaymentReturn::Wallet::Alipay) {
        auto parsed = platform::Url::parse(url);
        FUZZ_CHECK(parsed && parsed->host() == "safepay");
    }
    if (wallet == PaymentReturn::Wallet::WeChat)
        FUZZ_CHECK(source == platform::WeChatClient::kSourceApplication);

    const auto weChat = PaymentReturn::ofWeChat(url);
    FUZZ_CHECK(weChat != PaymentReturn::Outcome::Paid || saysWeChatPaid(url));
    const auto alipay = PaymentReturn::ofAlipay({{"resultStatus", url}});
    FUZZ_CHECK(alipay != PaymentReturn::Outcome::Paid || ReplyCode::readText(url) == 9000);
    return 0;
}
