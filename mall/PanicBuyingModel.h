#pragma once

#include <string_view>

#include <nlohmann/json.hpp>

#include "core/BaseModel.h"

// Goods of the flash sale: the sales-promotion id, name, shop name and id,
// picture address, the price before and during the sale, the units still to
// be had ("ExitCount", 0 or less is sold out), the goods' own times, the start
// of the other sale, the address of its goods page and its favourite flag.
class PanicBuyingModel : public BaseModel {
public:
    nlohmann::json ProductId;
    nlohmann::json Title;
    nlohmann::json MerchantName;
    nlohmann::json MerchantsIdx;
    nlohmann::json Image;
    nlohmann::json OriginalPrice;
    nlohmann::json PresentPrice;
    nlohmann::json ExitCount;
    nlohmann::json StartTime;
    nlohmann::json EndTime;
    nlohmann::json TimeStamp;
    nlohmann::json AnotherStartTime;
    nlohmann::json Url;
    nlohmann::json IsCollect;
    // The tab that shows the record (0 running, 1 coming); the server sends none.
    int grapType = 0;

protected:
    nlohmann::json* slotForKey(std::string_view key) override;
};
