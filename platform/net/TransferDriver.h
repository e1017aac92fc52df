#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <curl/curl.h>

namespace platform {

class CurlTransfer;

// Drives transfers on one curl multi handle, on the thread that calls step():
// ends each with its reply, a fault, a time-out after its retries, or its
// cancellation. Transfers on one driver share its connections and DNS cache.
// At most kMaxPerHost of them talk to one host at once; the rest wait, their
// time-outs not yet running, and start in the order they came.
class TransferDriver {
public:
    static constexpr int kMaxPerHost = 4;

    TransferDriver();
    ~TransferDriver();
    TransferDriver(const TransferDriver&) = delete;
    TransferDriver& operator=(const TransferDriver&) = delete;

    void add(std::shared_ptr<CurlTransfer> transfer);
    // Does the work that is due, then waits up to `maxWait` seconds for more,
    // or less when a transfer's time-out falls due or wake() is called.
    void step(double maxWait);
    void runUntil(const std::function<bool()>& done);
    // Any thread: makes a waiting step() return.
    void wake();

private:
    void begin(std::shared_ptr<CurlTransfer> transfer);
    // Takes the active transfer at `index` off the multi handle and out of its host's count.
    std::shared_ptr<CurlTransfer> release(std::size_t index);
    // After a time-out: starts the transfer's next attempt, or fails it when no
    // retry is left; answers whether it stays active.
    bool retryOrFail(std::size_t index);
    void endCancelledWaiting();
    void startWaiting();

    CURLM* multi_ = nullptr;
    std::vector<std::shared_ptr<CurlTransfer>> active_;
    std::deque<std::shared_ptr<CurlTransfer>> waiting_;
    std::map<std::string, int> perHost_;
};

} // namespace platform
