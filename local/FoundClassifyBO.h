#pragma once

#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "local/FoundClassifyVO.h"

// Reads the categories of the local service directory.
class FoundClassifyBO {
public:
    // One category per object of the list under "Data" in the reply's "Data"
    // object, in order, with "Idx", "Name" and "Image"; none for any other shape.
    static std::vector<std::shared_ptr<FoundClassifyVO>> getFoundClassifyData(const nlohmann::json& data);
};
