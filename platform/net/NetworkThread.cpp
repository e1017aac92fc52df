#include "platform/net/NetworkThread.h"

#include "platform/net/CurlTransfer.h"

namespace platform {

NetworkThread& NetworkThread::shared()
{
    static NetworkThread instance;
    return instance;
}

NetworkThread::NetworkThread()
    : thread_([this] { run(); })
{
}

NetworkThread::~NetworkThread()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    driver_.wake();
    thread_.join();
    for (auto& transfer : incoming_)
        transfer->abandon();
}

void NetworkThread::start(std::shared_ptr<CurlTransfer> transfer)
{
    {
        std::lock_guard lock(mutex_);
        incoming_.push_back(std::move(transfer));
    }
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
