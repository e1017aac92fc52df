#pragma once

#include <array>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/BaseModel.h"

// The record the field rows of the address forms share; its indexPath tells a
// row which field it is (the section). It also keeps what the user typed into
// each field, in section order, so that the form reads its values from here
// and not from whichever rows happen to be on screen.
class AddNewAdressModel : public BaseModel {
public:
    static constexpr std::size_t kFieldCount = 4;
    std::array<std::string, kFieldCount> fieldValues;

protected:
    nlohmann::json* slotForKey(std::string_view) override { return nullptr; }
};
