#pragma once

#include <string_view>

#include <nlohmann/json.hpp>

#include "core/BaseModel.h"

// One review of a shop or goods item: the writer's avatar address (empty when
// none), name and id, the stars given (1 to 5), the spend per person, the date
// and time ("2016-03-08T14:05:33") and the text.
class DuzedudaZozaCommentListTModel : public BaseModel {
public:
    nlohmann::json Image;
    nlohmann::json UserName;
    nlohmann::json UserIdx;
    nlohmann::json Value;
    nlohmann::json Expense;
    nlohmann::json PostDate;
    nlohmann::json Detail;

protected:
    nlohmann::json* slotForKey(std::string_view key) override;
};
