/*
 * Keeps registered counters by Expand key under a mutex, and in fill() sums each key's counters
 * for one reader into the profile's Expand object.
 */
#include "devserver/ReaderRecordCounts.h"

#include <utility>

namespace devserver {

void ReaderRecordCounts::add(const std::string& expandKey, Counter counter)
{
    std::lock_guard lock(mutex_);
    counters_[expandKey].push_back(std::move(counter));
}

nlohmann::json ReaderRecordCounts::fill(nlohmann::json profile, const std::string& user) const
{
    std::map<std::string, std::vector<Counter>> counters;
    {
        std::lock_guard lock(mutex_);
        // The map is copied so the counters run with the lock released; a counter added meanwhile
        // waits for the next fill().
        counters = counters_;
    }
    if (!profile.is_object())
        profile = nlohmann::json::object();
    if (!profile["Expand"].is_object())
        profile["Expand"] = nlohmann::json::object();
    for (const auto& [key, ofKey] : counters) {
        long long total = 0;
        for (const auto& counter : ofKey)
            total += counter(user);
        profile["Expand"][key] = total;
    }
    return profile;
}

} // namespace devserver
