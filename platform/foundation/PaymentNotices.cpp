#include "platform/foundation/PaymentNotices.h"

#include <mutex>

namespace platform {

namespace {

std::mutex& receiverMutex()
{
    static std::mutex mutex;
    return mutex;
}

PaymentNotices::Receiver& currentReceiver()
{
    static PaymentNotices::Receiver receiver;
    return receiver;
}

} // namespace

void PaymentNotices::setReceiver(Receiver receiver)
{
    std::lock_guard lock(receiverMutex());
    currentReceiver() = std::move(receiver);
}

void PaymentNotices::paid(const std::string& provider, const std::string& trade)
{
    Receiver receiver;
    {
        std::lock_guard lock(receiverMutex());
        receiver = currentReceiver();
    }
    if (receiver)
        receiver(provider, trade);
}

} // namespace platform
