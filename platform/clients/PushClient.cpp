/*
 * Simulates a push client whose current instance sits weakly in a file-level slot. start fills
 * that slot, and deliverPayload, running and reset read it. Delegate callbacks are posted to
 * MainQueue. The registration and payload callbacks recheck, when they run, that the client still
 * exists and runs, so a stop before the queue drains silences them. Payload ids come from one
 * counter shared by all clients, and each client keeps its own payloads' bytes for payload() to
 * return.
 */
#include "platform/clients/PushClient.h"

#include "platform/clients/ClientEvents.h"
#include "platform/foundation/RunLoop.h"

namespace platform {

namespace {

void recordPush(const std::string& call, nlohmann::json args = nlohmann::json::object())
{
    ClientEvents::shared().record("push", call, std::move(args));
}

std::weak_ptr<PushClient>& current()
{
    // Weak, so the slot never keeps a client alive; once callers drop their pointers, running()
    // yields null.
    static std::weak_ptr<PushClient> client;
    return client;
}

int& payloadCounter()
{
    static int counter = 0;
    return counter;
}

} // namespace

PushClient::PushClient(std::string appId, std::string appKey, std::string appSecret, std::string appVersion,
                       std::weak_ptr<PushClientDelegate> delegate)
    : appId_(std::move(appId)), appKey_(std::move(appKey)), appSecret_(std::move(appSecret)),
      appVersion_(std::move(appVersion)), delegate_(std::move(delegate))
{
}

std::shared_ptr<PushClient> PushClient::start(const std::string& appId, const std::string& appKey,
                                              const std::string& appSecret, const std::string& appVersion,
                                              std::weak_ptr<PushClientDelegate> delegate)
{
    auto client = std::make_shared<PushClient>(appId, appKey, appSecret, appVersion, std::move(delegate));
    recordPush("start", {{"appId", appId}, {"appKey", appKey}, {"appSecret", appSecret}, {"appVersion", appVersion}});
    // An earlier current client is replaced here but not stopped.
    current() = client;
    std::weak_ptr<PushClient> weak = client;
    MainQueue::post([weak] {
        auto client = weak.lock();
        if (!client || !client->running_)
            return;
        if (auto delegate = client->delegate_.lock())
            delegate->pushClientDidRegisterClient("client-" + client->appId_);
    });
    return client;
}

void PushClient::stop()
{
    if (!running_)
        return;
    running_ = false;
    recordPush("stop");
    // The slot is cleared only when this client is the current one, so stopping an older client
    // leaves a newer one receiving payloads.
    if (current().lock().get() == this)
        current().reset();
}

void PushClient::registerDeviceToken(const std::string& token)
{
    recordPush("registerDeviceToken", {{"token", token}});
}

bool PushClient::setTags(const std::vector<std::string>& tags)
{
    recordPush("setTags", {{"tags", tags}});
    // Tags are recorded even on a stopped client; the result only reports whether it still runs.
    return running_;
}

std::string PushClient::sendMessage(const std::string& bytes)
{
    // Ids count per client from 1: message-1, message-2, and so on.
    std::string id = "message-" + std::to_string(nextMessage_++);
    recordPush("sendMessage", {{"id", id}, {"bytes", bytes}});
    // Only the weak delegate is captured, not the client, and there is no running check, so this
    // callback still fires after stop.
    std::weak_ptr<PushClientDelegate> delegate = delegate_;
    MainQueue::post([delegate, id] {
        if (auto d = delegate.lock())
            d->pushClientDidSendMessage(id, 1);
    });
    return id;
}

std::optional<std::string> PushClient::payload(const std::string& payloadId) const
{
    auto it = payloads_.find(payloadId);
    if (it == payloads_.end())
        return std::nullopt;
    return it->second;
}

bool PushClient::deliverPayload(const std::string& bytes)
{
    auto client = current().lock();
    if (!client || !client->running_) {
        recordPush("payloadDropped", {{"bytes", bytes}});
        return false;
    }
    // Pre-increment makes the first id payload-1; because the counter is global, a later client
    // continues the sequence until reset.
    std::string id = "payload-" + std::to_string(++payloadCounter());
    client->payloads_[id] = bytes;
    recordPush("deliverPayload", {{"id", id}, {"bytes", bytes}});
    std::weak_ptr<PushClient> weak = client;
    MainQueue::post([weak, id] {
        auto client = weak.lock();
        if (!client || !client->running_)
            return;
        if (auto delegate = client->delegate_.lock())
            delegate->pushClientDidReceivePayload(id, client->appId_);
    });
    return true;
}

std::shared_ptr<PushClient> PushClient::running()
{
    return current().lock();
}

void PushClient::reset()
{
    current().reset();
    payloadCounter() = 0;
}

} // namespace platform
