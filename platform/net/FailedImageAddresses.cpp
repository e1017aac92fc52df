#include "platform/net/FailedImageAddresses.h"

namespace platform {

bool FailedImageAddresses::remembered(const std::string& url) const
{
    auto it = entries_.find(url);
    return it != entries_.end() && it->second.forGood;
}

void FailedImageAddresses::note(const std::string& url, Failure failure)
{
    auto [it, added] = entries_.try_emplace(url);
    // A second failure that may pass is one for good.
    it->second.forGood = failure == Failure::kForGood || !added;
    if (added) {
        it->second.position = noted_.insert(noted_.end(), it);
        bytes_ += url.size() + kEntryBytes;
    }
    while (bytes_ > kBudgetBytes && !noted_.empty())
        erase(noted_.front());
}

void FailedImageAddresses::forget(const std::string& url)
{
    if (auto it = entries_.find(url); it != entries_.end())
        erase(it);
}

void FailedImageAddresses::erase(Entries::iterator it)
{
    bytes_ -= it->first.size() + kEntryBytes;
    noted_.erase(it->second.position);
    entries_.erase(it);
}

void FailedImageAddresses::clear()
{
    entries_.clear();
    noted_.clear();
    bytes_ = 0;
}

} // namespace platform
