/*
 * Keeps payments in a first-in, first-out queue until a result status is supplied, then posts a
 * result dictionary on the main queue. answerPayment hands the result to the payment's own
 * completion. answerThroughWallet instead returns the return URL, which processOrderResult parses
 * for whatever completion it is given. Both answers take the oldest payment through take, which
 * sends the paid notice first. Every call is recorded under "alipay".
 */
#include "platform/clients/AlipayClient.h"

#include "platform/clients/ClientEvents.h"
#include "platform/foundation/PaymentNotices.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Text.h"

namespace platform {

namespace {

void recordAlipay(const std::string& call, nlohmann::json args = nlohmann::json::object())
{
    ClientEvents::shared().record("alipay", call, std::move(args));
}

nlohmann::json resultFor(const std::string& status)
{
    return {{"resultStatus", status}, {"memo", ""}, {"result", ""}};
}

void deliver(AlipayClient::Completion completion, nlohmann::json result)
{
    // The completion is posted rather than called, so results always arrive later; an empty
    // completion is dropped without posting.
    if (completion)
        MainQueue::post([completion = std::move(completion), result = std::move(result)] { completion(result); });
}

} // namespace

AlipayClient& AlipayClient::shared()
{
    static AlipayClient client;
    return client;
}

void AlipayClient::payOrder(const std::string& orderString, const std::string& scheme, Completion completion)
{
    recordAlipay("payOrder", {{"order", orderString}, {"scheme", scheme}});
    pending_.push_back({orderString, scheme, std::move(completion)});
}

void AlipayClient::processOrderResult(const std::string& url, Completion completion)
{
    recordAlipay("processOrderResult", {{"url", url}});
    // The text after the first '?' is split on '&', and the first resultStatus= pair decides. A
    // URL without '?' or without that pair delivers nothing.
    auto question = url.find('?');
    if (question == std::string::npos)
        return;
    for (const auto& part : text::split(url.substr(question + 1), "&")) {
        if (!text::startsWith(part, "resultStatus="))
            continue;
        // 13 is the length of "resultStatus=", so resultStatus=9000 gives "9000". If decoding
        // fails, nothing is delivered and later pairs are not tried.
        auto status = text::percentDecode(part.substr(13));
        if (status)
            deliver(std::move(completion), resultFor(*status));
        return;
    }
}

AlipayClient::Pending AlipayClient::take(int resultStatus)
{
    // Both callers check that pending_ is non-empty first; front() on an empty deque is undefined.
    Pending pending = std::move(pending_.front());
    pending_.pop_front();
    // The notice goes out before the result is posted or the URL returned, so the server hears of
    // the payment first.
    if (resultStatus == kPaidStatus)
        PaymentNotices::paid(PaymentNotices::kAlipay, pending.orderString);
    return pending;
}

bool AlipayClient::answerPayment(int resultStatus)
{
    if (pending_.empty())
        return false;
    Pending pending = take(resultStatus);
    recordAlipay("answerPayment", {{"resultStatus", resultStatus}});
    deliver(std::move(pending.completion), resultFor(std::to_string(resultStatus)));
    return true;
}

std::optional<std::string> AlipayClient::answerThroughWallet(int resultStatus)
{
    if (pending_.empty())
        return std::nullopt;
    Pending pending = take(resultStatus);
    recordAlipay("answerThroughWallet", {{"resultStatus", resultStatus}});
    return pending.scheme + "://safepay/?resultStatus=" + std::to_string(resultStatus);
}

void AlipayClient::reset()
{
    pending_.clear();
}

} // namespace platform
