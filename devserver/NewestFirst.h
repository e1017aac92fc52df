#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

#include <nlohmann/json.hpp>

#include "devserver/SampleReplies.h"

namespace devserver {

// The records that readers post to one list while the server runs (the
// comments of an article, the reviews of a shop, a reader's "我的评论"), kept
// in the order they came and read newest first, a page at a time, ahead of the
// older records of the sample files. A page costs what it holds, however many
// records the list has: nothing is sorted, copied whole or moved to make room
// for a new one. Not thread-safe: its owner locks.
class NewestFirst {
public:
    void add(nlohmann::json record) { records_.push_back(std::move(record)); }
    std::size_t size() const { return records_.size(); }

    // The records of `span` in the list of these, newest first, followed by
    // the items of `older` (when it is an array).
    nlohmann::json page(sample::PageSpan span, const nlohmann::json& older = nullptr) const
    {
        nlohmann::json items = nlohmann::json::array();
        for (std::size_t i = span.first; i < span.first + span.size && i < records_.size(); ++i)
            items.push_back(records_[records_.size() - 1 - i]);
        if (older.is_array())
            for (std::size_t i = std::max(span.first, records_.size()) - records_.size();
                 i < older.size() && items.size() < span.size; ++i)
                items.push_back(older[i]);
        return items;
    }

private:
    std::vector<nlohmann::json> records_;
};

} // namespace devserver
