#pragma once

#include <string>

namespace platform {

// Hears the push client. Every operation is optional.
class PushClientDelegate {
public:
    virtual ~PushClientDelegate() = default;
    // A pass-through payload arrived; PushClient::payload(payloadId) gives its bytes.
    virtual void pushClientDidReceivePayload(const std::string& payloadId, const std::string& appId)
    {
        (void)payloadId;
        (void)appId;
    }
    virtual void pushClientDidRegisterClient(const std::string& clientId) { (void)clientId; }
    virtual void pushClientDidSendMessage(const std::string& messageId, int result)
    {
        (void)messageId;
        (void)result;
    }
};

} // namespace platform
