#pragma once

#include <string_view>

#include <nlohmann/json.hpp>

#include "orders/BaseMod.h"

// One mall order, filled by key from an order object of a reply. Values stay as
// the reply gave them (text, number, or a list for PayWays).
class OrdersClassifyModel : public BaseMod {
public:
    nlohmann::json PayStatus;
    nlohmann::json IsComment;
    nlohmann::json Token;
    nlohmann::json OrderID;
    nlohmann::json OrderNo;
    nlohmann::json SalesIdx;
    nlohmann::json OrderName;
    nlohmann::json Image;
    nlohmann::json Url;
    nlohmann::json IsSaleCollect;
    nlohmann::json MerchantIdx;
    nlohmann::json MerchantName;
    nlohmann::json MerchantImage;
    nlohmann::json MerchantUrl;
    nlohmann::json IsMerchantCollect;
    nlohmann::json OrderType;
    nlohmann::json OrderStatus;
    nlohmann::json UnitPrice;
    nlohmann::json Price;
    nlohmann::json Count;
    nlohmann::json Freight;
    nlohmann::json ExtractionCode;
    nlohmann::json PayWay;
    nlohmann::json PayWays;
    nlohmann::json CreateTime;
    nlohmann::json PayTime;
    nlohmann::json ValidTime;
    nlohmann::json TimeoutMinutes;
    nlohmann::json LeaveWord;
    nlohmann::json Notice;

protected:
    nlohmann::json* slotForKey(std::string_view key) override;
};
