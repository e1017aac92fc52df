#include "platform/net/NetworkThread.h"

#include "platform/net/CurlTransfer.h"

namespace platform {

NetworkThread& NetworkThread::shared()
{
    // Never destroyed, so a thread that starts a request while the process
    // exits still finds it; its worker stops with the other statics.
    static NetworkThread* const instance = new NetworkThread;
    static const struct Stopper {
        ~Stopper() { instance->stop(); }
    } stopper;
    return *instance;
}

NetworkThread::NetworkThread()
    : thread_([this] { run(); })
{
}

void NetworkThread::stop()
{
    std::vector<std::shared_ptr<CurlTransfer>> left;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        left.swap(incoming_);
    }
    driver_.wake();
    thread_.join();
    for (auto& transfer : left)
        transfer->abandon();
}

void NetworkThread::start(std::shared_ptr<CurlTransfer> transfer)
{
    bool first = false;
    {
        std::lock_guard lock(mutex_);
        if (!stopping_) {
            // Transfers handed over together are taken together: only the
            // first of them wakes the thread, the others find it woken.
            first = incoming_.empty();
            incoming_.push_back(std::move(transfer));
            transfer = nullptr;
        }
    }
    if (transfer) {
        transfer->abandon();
        return;
    }
    if (first)
        driver_.wake();
}

void NetworkThread::run()
{
    for (;;) {
        std::vector<std::shared_ptr<CurlTransfer>> arrived;
        {
            std::lock_guard lock(mutex_);
            if (stopping_)
                return;
            arrived.swap(incoming_);
        }
        for (auto& transfer : arrived)
            driver_.add(std::move(transfer));
        driver_.step(1.0);
    }
}

} // namespace platform
