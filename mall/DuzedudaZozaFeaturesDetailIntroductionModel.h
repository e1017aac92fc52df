#pragma once

#include <string_view>

#include <nlohmann/json.hpp>

#include "core/BaseModel.h"

// The introduction text of a mall subject.
class DuzedudaZozaFeaturesDetailIntroductionModel : public BaseModel {
public:
    nlohmann::json Detail;

protected:
    nlohmann::json* slotForKey(std::string_view key) override
    {
        return key == "Detail" ? &Detail : nullptr;
    }
};
