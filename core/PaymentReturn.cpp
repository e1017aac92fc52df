#include "core/PaymentReturn.h"

#include <optional>

#include "core/ReplyCode.h"
#include "platform/clients/WeChatClient.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Text.h"
#include "platform/net/Url.h"

namespace {

// The host of the Alipay wallet's return URL.
constexpr const char* kAlipayReturnHost = "safepay";
// A WeChat return that carries this is a share or sign-in, not a payment.
constexpr const char* kWeChatShareMark = "platformId=wechat";

} // namespace

PaymentReturn::Wallet PaymentReturn::walletOf(const std::string& url, const std::string& sourceApplication)
{
    auto parsed = platform::Url::parse(url);
    if (parsed && parsed->host() == kAlipayReturnHost)
        return Wallet::Alipay;
    if (sourceApplication == platform::WeChatClient::kSourceApplication && url.find(kWeChatShareMark) == std::string::npos)
        return Wallet::WeChat;
    return Wallet::None;
}

PaymentReturn::Outcome PaymentReturn::ofAlipay(const nlohmann::json& result)
{
    // A status that is no whole number (a fraction, "9000abc") is no result at all.
    switch (ReplyCode::read(platform::json::member(result, "resultStatus")).value_or(0)) {
    case 9000: return Outcome::Paid;
    case 8000: return Outcome::Processing;
    case 4000: return Outcome::Failed;
    case 6001: return Outcome::Cancelled;
    case 6002: return Outcome::NetworkError;
    default: return Outcome::Nothing;
    }
}

PaymentReturn::Outcome PaymentReturn::ofWeChat(const std::string& url)
{
    auto parsed = platform::Url::parse(url);
    if (!parsed)
        return Outcome::Nothing;
    // The key must be "ret" itself: a key or value that merely holds the
    // letters (a "returnKey", a "secret") says nothing about the payment.
    std::optional<std::string> ret;
    for (const std::string& part : platform::text::split(parsed->query(), "&")) {
        std::size_t equals = part.find('=');
        if (equals != std::string::npos && part.substr(0, equals) == "ret")
            ret = part.substr(equals + 1);
    }
    if (!ret)
        return Outcome::Nothing;
    // Read more strictly on purpose than the return's looser reading, which
    // takes the last "&"-part holding "ret" anywhere and reads a value without
    // digits as 0, paid: here only the key "ret" itself counts (without it
    // there is no result), and a value that is no whole number ("", "0abc") is
    // a failure. WeChat's real returns read alike either way, and the payment
    // is decided by the server's confirmation, not by this number.
    const std::optional<long long> code = ReplyCode::readText(*ret);
    if (code == 0)
        return Outcome::Paid;
    return code == -2 ? Outcome::Cancelled : Outcome::Failed;
}
