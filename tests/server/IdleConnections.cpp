/*
 * Leaves `count` persistent connections to the server open and idle. A handler steered onto one
 * path holds each request until `arrived` reaches `count`, so no request can finish and free its
 * connection for the next one. All of them are then answered 200 together, and the caller waits
 * for every onFinished to have seen that 200.
 */
#include "tests/server/IdleConnections.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

#include "platform/net/FormRequest.h"
#include "platform/testing/Wait.h"

namespace platform::testing {

namespace {

// The requests that have reached the server so far.
struct Gathering {
    std::mutex mutex;
    std::condition_variable grown;
    int arrived = 0;
};

constexpr const char* kIdleConnectionPath = "/idle-connection";

} // namespace

bool leaveIdleConnections(devserver::DevServer& server, int count)
{
    auto gathering = std::make_shared<Gathering>();
    server.steer(kIdleConnectionPath, [gathering, count](const devserver::RecordedRequest&, devserver::Reply& reply) {
        reply = devserver::Reply{200, "{}"};
        std::unique_lock lock(gathering->mutex);
        ++gathering->arrived;
        // Wakes the handlers already waiting: with count 3, the first two wait, and the third's
        // increment lets all three pass their predicate.
        gathering->grown.notify_all();
        // Only a guard against a hang: a request that never comes fails the
        // wait below instead.
        gathering->grown.wait_for(lock, std::chrono::duration<double>(slowed(10)),
                                  [&] { return gathering->arrived >= count; });
        return devserver::DevServer::Steer{};
    });
    auto answered = std::make_shared<int>(0);
    for (int i = 0; i < count; ++i) {
        auto request = FormRequest::create(server.url(kIdleConnectionPath));
        // Asks for a keep-alive connection, so it goes back to the pool once answered instead of
        // closing.
        request->setShouldAttemptPersistentConnection(true);
        request->onFinished = [answered](FormRequest& done) {
            if (done.responseStatusCode() == 200)
                ++*answered;
        };
        request->startAsynchronous();
    }
    // A reply other than 200, or a request that never finishes, leaves `answered` short and the
    // wait fails.
    return waitFor([&] { return *answered == count; }, 20);
}

} // namespace platform::testing
