#pragma once

#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

// The records of a mall reply's list: one record of class Model per object of
// the list, filled by key, and an empty one per null; any other entry, and a
// list that is no list, gives none.
namespace MallRecords {

template <class Model>
std::vector<std::shared_ptr<Model>> listOf(const nlohmann::json& list)
{
    std::vector<std::shared_ptr<Model>> records;
    if (!list.is_array())
        return records;
    for (const auto& entry : list) {
        if (!entry.is_object() && !entry.is_null())
            continue;
        auto record = std::make_shared<Model>();
        record->initWithDictionary(entry);
        records.push_back(std::move(record));
    }
    return records;
}

} // namespace MallRecords
