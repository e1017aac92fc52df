#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace platform {

// Stand-in for the Alipay client library. A payment stays pending until the
// harness or the runner answers it with a result status (9000 paid, 8000 being
// processed, 4000 failed, 6001 cancelled, 6002 network error): either through
// the payment's own completion, or as the wallet does, by opening this app's
// return URL "<scheme>://safepay/?resultStatus=<status>", which the app hands
// to processOrderResult. Results arrive on the main queue as a dictionary with
// "resultStatus", "memo" and "result". A payment answered 9000 is told to the
// merchant's server first (PaymentNotices), as the provider's notice of the
// order text it was handed. Calls are recorded under "alipay".
class AlipayClient {
public:
    using Completion = std::function<void(const nlohmann::json& result)>;
    static constexpr const char* kSourceApplication = "com.alipay.iphoneclient";
    static constexpr int kPaidStatus = 9000;

    static AlipayClient& shared();

    void payOrder(const std::string& orderString, const std::string& scheme, Completion completion);
    // Reads the result out of the wallet's return URL; a URL without one calls nothing.
    void processOrderResult(const std::string& url, Completion completion);

    // Stand-in controls. Each answers the oldest pending payment; false or
    // nothing when none is pending.
    bool answerPayment(int resultStatus);
    std::optional<std::string> answerThroughWallet(int resultStatus);
    std::size_t pendingCount() const { return pending_.size(); }
    void reset();

private:
    struct Pending {
        std::string orderString;
        std::string scheme;
        Completion completion;
    };
    // Takes the oldest pending payment; one answered paid is noticed to the server.
    Pending take(int resultStatus);

    std::deque<Pending> pending_;
};

} // namespace platform
