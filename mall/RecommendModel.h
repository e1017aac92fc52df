#pragma once

#include <string_view>

#include <nlohmann/json.hpp>

#include "core/BaseModel.h"

// Goods of a mall list: shop id, goods id, picture address, title, original
// and present price (decimal texts in yuan), number sold, kind of goods, the
// address of its goods page and its favourite flag.
class RecommendModel : public BaseModel {
public:
    nlohmann::json MerchantIdx;
    nlohmann::json ProductId;
    nlohmann::json Image;
    nlohmann::json Title;
    nlohmann::json OriginalPrice;
    nlohmann::json PresentPrice;
    nlohmann::json SaledCount;
    nlohmann::json ProductType;
    nlohmann::json Url;
    nlohmann::json IsCollect;

protected:
    nlohmann::json* slotForKey(std::string_view key) override;
};
