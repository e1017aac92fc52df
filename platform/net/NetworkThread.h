#pragma once

#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/net/TransferDriver.h"

namespace platform {

class CurlTransfer;

// The one thread that runs every asynchronous request, on one curl multi handle.
// It is stopped as the process exits; a transfer handed over after that (by a
// thread that outlives main()) is dropped unheard.
class NetworkThread {
public:
    static NetworkThread& shared();

    // Any thread: hands a transfer to the network thread.
    void start(std::shared_ptr<CurlTransfer> transfer);

private:
    NetworkThread();
    ~NetworkThread() = delete;
    void stop();
    void run();

    std::mutex mutex_;
    std::vector<std::shared_ptr<CurlTransfer>> incoming_;
    bool stopping_ = false;
    TransferDriver driver_;
    std::thread thread_;
};

} // namespace platform
