#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <curl/curl.h>

namespace platform {

class CurlTransfer;

// Drives transfers on one curl multi handle, on the thread that calls step():
// ends each with its reply, a fault, a time-out after its retries, or its
// cancellation. Transfers on one driver share its connections and DNS cache.
class TransferDriver {
public:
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
    void remove(std::size_t index);

    CURLM* multi_ = nullptr;
    std::vector<std::shared_ptr<CurlTransfer>> active_;
};

} // namespace platform
