#pragma once

#include <string_view>

#include <nlohmann/json.hpp>

#include "core/BaseModel.h"

// A subject tile of the mall home: its kind ("1" the flash sale, anything
// else a subject page), picture address, title and subject id.
class TypesettingModel : public BaseModel {
public:
    nlohmann::json SortyType;
    nlohmann::json Image;
    nlohmann::json Title;
    nlohmann::json Idx;

protected:
    nlohmann::json* slotForKey(std::string_view key) override;
};
