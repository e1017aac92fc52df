#pragma once

#include <string_view>

#include <nlohmann/json.hpp>

#include "core/BaseModel.h"

// A goods category of the mall home: its id, the address of its round icon
// (or the bundle image "FoundMoreImg" of the grid's unfold and fold items), its name.
class ClassifyModel : public BaseModel {
public:
    nlohmann::json Idx;
    nlohmann::json Image;
    nlohmann::json Name;

protected:
    nlohmann::json* slotForKey(std::string_view key) override;
};
