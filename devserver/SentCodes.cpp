#include "devserver/SentCodes.h"

#include "platform/foundation/Clock.h"

namespace devserver {

void SentCodes::send(const std::string& phone)
{
    const double now = platform::Clock::now();
    sentAt_[phone] = now;
    sends_.emplace_back(now, phone);
    forgetOld();
}

bool SentCodes::waiting(const std::string& phone)
{
    forgetOld();
    return sentAt_.contains(phone);
}

void SentCodes::forget(const std::string& phone)
{
    sentAt_.erase(phone);
}

void SentCodes::forgetOld()
{
    const double oldest = platform::Clock::now() - kLifetime;
    while (!sends_.empty() && (sends_.front().first < oldest || sends_.size() > kMostKept)) {
        const auto& [at, phone] = sends_.front();
        if (auto found = sentAt_.find(phone); found != sentAt_.end() && found->second == at)
            sentAt_.erase(found);
        sends_.pop_front();
    }
}

} // namespace devserver
