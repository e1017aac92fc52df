#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/clients/PushClientDelegate.h"

namespace platform {

// Stand-in for the push-notification client. The app starts one with its keys
// and stops it when it goes to the background; while one runs, the harness or
// the runner can deliver pass-through payloads to it. Every call is recorded
// in ClientEvents; the delegate hears on the main queue.
class PushClient {
public:
    PushClient(std::string appId, std::string appKey, std::string appSecret, std::string appVersion,
               std::weak_ptr<PushClientDelegate> delegate);

    // Starts a client and makes it the one that receives payloads.
    static std::shared_ptr<PushClient> start(const std::string& appId, const std::string& appKey,
                                             const std::string& appSecret, const std::string& appVersion,
                                             std::weak_ptr<PushClientDelegate> delegate);
    // Ends the client: no payload reaches it or its delegate afterwards.
    void stop();
    bool isRunning() const { return running_; }

    void registerDeviceToken(const std::string& token);
    bool setTags(const std::vector<std::string>& tags);
    // Sends bytes upstream; answers the message id.
    std::string sendMessage(const std::string& bytes);
    // The bytes of a payload this client announced, or nothing.
    std::optional<std::string> payload(const std::string& payloadId) const;

    // Stand-in controls. Delivers a payload to the running client; false when none runs.
    static bool deliverPayload(const std::string& bytes);
    static std::shared_ptr<PushClient> running();
    static void reset();

private:
    std::string appId_, appKey_, appSecret_, appVersion_;
    std::weak_ptr<PushClientDelegate> delegate_;
    std::map<std::string, std::string> payloads_;
    bool running_ = true;
    int nextMessage_ = 1;
};

} // namespace platform
