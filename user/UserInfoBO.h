#pragma once

#include <memory>

#include <nlohmann/json.hpp>

#include "user/UserInfoVO.h"

// Reads the profile object of the profile reply.
class UserInfoBO {
public:
    // A new record from the reply's "Data". Texts and numbers are taken as
    // their text; a missing key, null, a list or an object leaves the field
    // empty. "Sex" 1 is "男", anything else (also none) "女". The four counts
    // come from the nested "Expand" object only.
    static std::shared_ptr<UserInfoVO> getUserInfoData(const nlohmann::json& data);
};
