#pragma once

#include <string_view>

#include <nlohmann/json.hpp>

#include "core/BaseModel.h"

// A delivery address as the account server keeps it, filled by key from one
// address object of a reply (other keys are ignored).
class UserAddress : public BaseModel {
public:
    nlohmann::json Name;
    nlohmann::json PhoneNum;
    nlohmann::json Address;
    nlohmann::json ID;
    nlohmann::json IsDefault;
    nlohmann::json ZipCode;

    // Whether this is the user's default address: "IsDefault" reads "1" as text
    // (the number 1, true and the text "1" all do).
    bool isDefaultAddress() const;

protected:
    nlohmann::json* slotForKey(std::string_view key) override;
};
