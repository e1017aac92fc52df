#pragma once

#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/net/TransferDriver.h"

namespace platform {

class CurlTransfer;

// The one thread that runs every asynchronous request, on one curl multi handle.
class NetworkThread {
public:
    static NetworkThread& shared();

    // Any thread: hands a transfer to the network thread.
    void start(std::shared_ptr<CurlTransfer> transfer);

private:
    NetworkThread();
    ~NetworkThread();
    void run();

    std::mutex mutex_;
    std::vector<std::shared_ptr<CurlTransfer>> incoming_;
    bool stopping_ = false;
    TransferDriver driver_;
    std::thread thread_;
};

} // namespace platform
