#pragma once

#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "local/FoundActiveVO.h"

// Reads the activity lists of the vote and activity server: the "Data" list
// of a reply whose "Code" is 0. Anything but a list gives no records, and
// an element that is not an object is skipped.
class FoundActiveBO {
public:
    // The city, hot, favourite and joined lists: id, kind, picture ("Image"),
    // title, description, venue, cost and page address.
    static std::vector<std::shared_ptr<FoundActiveVO>> getFoundActiveListData(const nlohmann::json& data);
    // The discover tab's slider: id, kind, slider picture ("SilderImage") and
    // page address only, whatever else the objects carry.
    static std::vector<std::shared_ptr<FoundActiveVO>> getFoundSilderListData(const nlohmann::json& data);
};
