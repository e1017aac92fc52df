/*
 * A map of failed addresses plus a list of its iterators in the order first noted; note() adds
 * entries and trims the oldest to the byte budget, and erase() keeps map, list and byte count in
 * step.
 */
#include "platform/net/FailedImageAddresses.h"

#include <algorithm>

namespace platform {

bool FailedImageAddresses::remembered(const std::string& url, double now) const
{
    auto it = entries_.find(url);
    if (it == entries_.end())
        return false;
    const Entry& entry = it->second;
    // A clock set back since the failure would stretch the wait by as much.
    return entry.forTheRun || (now < entry.askAgainAt && entry.askAgainAt - now <= entry.wait);
}

double FailedImageAddresses::waitAfter(int failures)
{
    double wait = kFirstWait;
    // E.g. 3 failures double 2 to 8; the cap stops the doubling, so 7 failures give 64, cut to 60.
    for (int i = 1; i < failures && wait < kLongestWait; ++i)
        wait *= 2;
    return std::min(wait, kLongestWait);
}

void FailedImageAddresses::note(const std::string& url, Failure failure, double now)
{
    auto [it, added] = entries_.try_emplace(url);
    Entry& entry = it->second;
    if (failure == Failure::kForTheRun) {
        entry.forTheRun = true;
    } else {
        ++entry.passingFailures;
        entry.wait = waitAfter(entry.passingFailures);
        entry.askAgainAt = now + entry.wait;
    }
    // A repeat note keeps its place and its cost, so the list stays ordered by first failure.
    if (added) {
        entry.position = noted_.insert(noted_.end(), it);
        bytes_ += url.size() + kEntryBytes;
    }
    // An address longer than the whole budget is dropped again at once.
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
