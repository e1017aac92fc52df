#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/BaseModel.h"

// One exchange order of the coin points store, filled by key from "Data" of
// the order-detail reply ("User/GetOrderDetail"). The delivery address comes
// in "Data"."UserAddress" and is read into a consignee record by the screens.
class ExchangeOKOrderModel : public BaseModel {
public:
    nlohmann::json CommodityName;
    nlohmann::json CommodityUrl;
    // 1 (or any value other than 0) for goods delivered to an address, 0 for a
    // coupon with an exchange code.
    nlohmann::json ProductType;
    nlohmann::json OrderNo;
    nlohmann::json CreateDateTime;
    nlohmann::json ValidTime;
    nlohmann::json ExtractionCode;
    nlohmann::json UnitPrice;
    nlohmann::json Count;
    nlohmann::json TotalFee;
    nlohmann::json CommodityIdx;
    nlohmann::json LeaveWord;
    nlohmann::json Notice;

    // Whether the goods are delivered to an address: ProductType, as the reply
    // wrote it, read as an integer and not 0. A missing kind reads as a coupon.
    bool isDeliveredGoods() const;

    // The address of the order-detail call for the session token and the
    // order id, each escaped as one query value.
    static std::string detailUrl(const std::string& token, const std::string& orderIdx);

protected:
    nlohmann::json* slotForKey(std::string_view key) override;
};
