/*
 * Keeps each phone's send time twice, in sentAt_ by phone and in byAge_ by time, and drops expired
 * codes before each send or check.
 */
#include "devserver/SentCodes.h"

#include "platform/foundation/Clock.h"

namespace devserver {

bool SentCodes::send(const std::string& phone)
{
    // Expired codes go first, so they neither count against mostKept_ nor block a send.
    forgetOld();
    const auto kept = sentAt_.find(phone);
    if (kept == sentAt_.end() && sentAt_.size() >= mostKept_)
        return false;
    const double now = platform::Clock::now();
    if (kept != sentAt_.end())
        byAge_.erase({kept->second, phone});
    sentAt_[phone] = now;
    byAge_.emplace(now, phone);
    return true;
}

bool SentCodes::waiting(const std::string& phone)
{
    forgetOld();
    return sentAt_.contains(phone);
}

void SentCodes::forget(const std::string& phone)
{
    if (const auto kept = sentAt_.find(phone); kept != sentAt_.end()) {
        byAge_.erase({kept->second, phone});
        sentAt_.erase(kept);
    }
}

void SentCodes::forgetOld()
{
    const double oldest = platform::Clock::now() - kLifetime;
    while (!byAge_.empty() && byAge_.begin()->first < oldest) {
        sentAt_.erase(byAge_.begin()->second);
        byAge_.erase(byAge_.begin());
    }
}

} // namespace devserver
