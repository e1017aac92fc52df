#pragma once

#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "local/FoundListVO.h"

// Reads a page of entries of the local service directory.
class FoundListBO {
public:
    // One entry per object of the list under "Data" in the reply's "Data"
    // object, in order; none for any other shape.
    static std::vector<std::shared_ptr<FoundListVO>> getFoundListData(const nlohmann::json& data);
};
