#pragma once

#include <string_view>

#include <nlohmann/json.hpp>

#include "core/BaseModel.h"

// The record the field rows of the address forms share; its indexPath tells a
// row which field it is (the section).
class AddNewAdressModel : public BaseModel {
protected:
    nlohmann::json* slotForKey(std::string_view) override { return nullptr; }
};
