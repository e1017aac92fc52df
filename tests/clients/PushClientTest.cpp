#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/clients/ClientEvents.h"
#include "platform/clients/PushClient.h"
#include "platform/foundation/RunLoop.h"

using namespace platform;

namespace {
struct PushDelegate : PushClientDelegate {
    std::vector<std::string> payloadIds;
    void pushClientDidReceivePayload(const std::string& payloadId, const std::string&) override
    {
        payloadIds.push_back(payloadId);
    }
};
} // namespace

TEST(PushClientTest, PayloadsReachTheRunningClientOnTheMainQueueUntilItStops)
{
    auto delegate = std::make_shared<PushDelegate>();
    auto client = PushClient::start("id", "key", "secret", "0.0.0", delegate);
    client->registerDeviceToken("ab01");
    EXPECT_TRUE(client->setTags({"news"}));

    EXPECT_TRUE(PushClient::deliverPayload("http://x/a#t=1&n=2&i=3"));
    // Delivery only queues the payload, so the delegate has heard nothing before the drain.
    EXPECT_TRUE(delegate->payloadIds.empty());
    RunLoop::main().drain();
    ASSERT_EQ(delegate->payloadIds.size(), 1u);
    EXPECT_EQ(client->payload(delegate->payloadIds[0]), "http://x/a#t=1&n=2&i=3");
    EXPECT_FALSE(client->payload("unknown"));

    // A payload posted before the stop is not heard after it.
    PushClient::deliverPayload("late");
    // Stopping before the drain drops "late", which is logged as payloadDropped rather than
    // delivered.
    client->stop();
    RunLoop::main().drain();
    EXPECT_EQ(delegate->payloadIds.size(), 1u);
    EXPECT_FALSE(PushClient::deliverPayload("after stop"));

    std::vector<std::string> calls;
    for (const auto& e : ClientEvents::shared().of("push"))
        calls.push_back(e.call);
    // Both deliverPayload calls are logged, the accepted one and "late". The refused "after stop"
    // adds no entry.
    EXPECT_EQ(calls, (std::vector<std::string>{"start", "registerDeviceToken", "setTags", "deliverPayload",
                                               "deliverPayload", "stop", "payloadDropped"}));
    EXPECT_EQ(ClientEvents::shared().of("push")[0].args["appKey"], "key");
}

TEST(PushClientTest, NothingReachesADelegateThatIsGone)
{
    auto delegate = std::make_shared<PushDelegate>();
    auto client = PushClient::start("id", "key", "secret", "0.0.0", delegate);
    PushClient::deliverPayload("p");
    // With a client running and a payload queued, dropping the test's only strong reference must
    // still free the delegate, so the client holds no owning reference to it.
    std::weak_ptr<PushDelegate> weak = delegate;
    delegate.reset();
    RunLoop::main().drain();
    EXPECT_TRUE(weak.expired());
}
