#pragma once

#include <string>

#include <nlohmann/json.hpp>

// What a URL another app opens in this one says about a payment, decided
// before anything is shown or confirmed with the server.
class PaymentReturn {
public:
    // The wallet the URL comes back from: the Alipay wallet's return (host
    // "safepay", from any app) or a WeChat payment return (from WeChat, and no
    // share or sign-in); None for everything else.
    enum class Wallet { None, Alipay, WeChat };
    // Paid is confirmed with the server; the others are told in an alert, and
    // Nothing does nothing.
    enum class Outcome { Nothing, Paid, Processing, Failed, Cancelled, NetworkError };

    static Wallet walletOf(const std::string& url, const std::string& sourceApplication);
    // An Alipay result dictionary's "resultStatus": 9000 paid, 8000 processing,
    // 4000 failed, 6001 cancelled, 6002 a network error; any other value, or a
    // status that is no whole number, nothing.
    static Outcome ofAlipay(const nlohmann::json& result);
    // A WeChat return's "ret" query value: 0 paid, -2 cancelled, any other value
    // (one that is no integer included) failed; nothing without a "ret".
    static Outcome ofWeChat(const std::string& url);
};
