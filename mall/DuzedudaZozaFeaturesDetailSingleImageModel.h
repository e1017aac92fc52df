#pragma once

#include <string_view>

#include <nlohmann/json.hpp>

#include "core/BaseModel.h"

// The cover of a mall subject: the address of its picture.
class DuzedudaZozaFeaturesDetailSingleImageModel : public BaseModel {
public:
    nlohmann::json SubImage;

protected:
    nlohmann::json* slotForKey(std::string_view key) override
    {
        return key == "SubImage" ? &SubImage : nullptr;
    }
};
