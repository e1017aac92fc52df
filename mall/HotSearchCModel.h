#pragma once

#include <string_view>

#include <nlohmann/json.hpp>

#include "core/BaseModel.h"

// One hot search word as the server names it; the grid keeps the words as
// plain texts.
class HotSearchCModel : public BaseModel {
public:
    nlohmann::json SearchName;

protected:
    nlohmann::json* slotForKey(std::string_view key) override
    {
        return key == "SearchName" ? &SearchName : nullptr;
    }
};
