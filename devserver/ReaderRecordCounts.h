#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace devserver {

// The counts of the profile's "Expand" ("CommentCount", "OrderCount",
// "CollectCount"), counted from the records each kind of record keeps for
// the reader rather than written in a sample file: each keeper registers how
// many records of its kind a reader has, under the key it adds to, and the
// profile sums them when it is asked for. A kind of record that a reader's
// counts should follow registers here. Thread-safe; a counter is called
// without any lock of this class held, so it may take its keeper's own.
class ReaderRecordCounts {
public:
    using Counter = std::function<long long(const std::string& user)>;

    void add(const std::string& expandKey, Counter counter);

    // The profile with its "Expand" counts set from the reader's records.
    nlohmann::json fill(nlohmann::json profile, const std::string& user) const;

private:
    mutable std::mutex mutex_;
    std::map<std::string, std::vector<Counter>> counters_;
};

} // namespace devserver
