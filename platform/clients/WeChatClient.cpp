/*
 * Keeps all state in one file-level State: the registered app id, an installed flag and a
 * first-in, first-out queue of prepay ids. sendPayRequest queues an id only when installed and
 * registered. answerPayment pops the oldest id, tells PaymentNotices when the code is 0, and
 * builds the return URL.
 */
#include "platform/clients/WeChatClient.h"

#include <deque>

#include "platform/clients/ClientEvents.h"
#include "platform/foundation/PaymentNotices.h"

namespace platform {

namespace {

struct State {
    std::string appId;
    bool installed = false;
    // The prepay ids of the payments handed over and not yet answered, oldest first.
    std::deque<std::string> pending;
};

State& state()
{
    static State s;
    return s;
}

void recordWeChat(const std::string& call, nlohmann::json args = nlohmann::json::object())
{
    ClientEvents::shared().record("wechat", call, std::move(args));
}

} // namespace

bool WeChatClient::registerApp(const std::string& appId)
{
    state().appId = appId;
    recordWeChat("registerApp", {{"appId", appId}});
    // The id is stored and recorded even when empty, and then false is returned.
    return !appId.empty();
}

bool WeChatClient::isInstalled()
{
    return state().installed;
}

bool WeChatClient::sendPayRequest(const WeChatPayRequest& r)
{
    bool sent = state().installed && !state().appId.empty();
    // Every request is recorded with its sent flag; only sent ones become pending.
    recordWeChat("sendPayRequest", {{"partnerId", r.partnerId}, {"prepayId", r.prepayId}, {"package", r.package},
                              {"nonceStr", r.nonceStr}, {"timeStamp", r.timeStamp}, {"sign", r.sign},
                              {"sent", sent}});
    if (sent)
        state().pending.push_back(r.prepayId);
    return sent;
}

void WeChatClient::setInstalled(bool installed)
{
    state().installed = installed;
}

std::optional<std::string> WeChatClient::answerPayment(int ret)
{
    if (state().pending.empty())
        return std::nullopt;
    const std::string prepayId = state().pending.front();
    state().pending.pop_front();
    // The payment leaves the queue whatever the code; only 0 reaches PaymentNotices.
    if (ret == 0)
        PaymentNotices::paid(PaymentNotices::kWeChat, prepayId);
    recordWeChat("answerPayment", {{"ret", ret}});
    return state().appId + "://pay/?returnKey=&ret=" + std::to_string(ret);
}

void WeChatClient::reset()
{
    state() = State{};
}

} // namespace platform
