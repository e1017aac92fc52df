#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace platform {

// The payment providers' notices to the merchant's server. A payment the
// reader makes in the WeChat or Alipay stand-in is told to the server that
// set it up before the reader is back in the app, as a provider's notice
// reaches the merchant's server whatever the app does: WeChat names the prepay
// id it was handed, Alipay the order text. Each server that hands out such
// payments listens, and every notice goes to each of them, which pays only
// what it handed out; with none listening, a notice goes nowhere.
class PaymentNotices {
public:
    using Receiver = std::function<void(const std::string& provider, const std::string& trade)>;
    static constexpr const char* kWeChat = "wechat";
    static constexpr const char* kAlipay = "alipay";

    // A receiver that hears the notices for as long as this is kept.
    class Listening {
    public:
        explicit Listening(Receiver receiver);
        ~Listening();
        Listening(const Listening&) = delete;
        Listening& operator=(const Listening&) = delete;

    private:
        std::uint64_t id_;
    };

    // The provider took the payment of `trade`.
    static void paid(const std::string& provider, const std::string& trade);
};

} // namespace platform
