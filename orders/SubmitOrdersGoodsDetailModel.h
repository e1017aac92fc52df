#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/BaseModel.h"

// The goods an order form is about to order, filled by key from the goods
// reply's "Data".
class SubmitOrdersGoodsDetailModel : public BaseModel {
public:
    nlohmann::json Idx;
    nlohmann::json Merchants_Idx;
    nlohmann::json Title;
    nlohmann::json MerchantsTitle;
    // "1" is goods delivered to an address; anything else a voucher.
    nlohmann::json ProductType;
    nlohmann::json PresentPrice;
    nlohmann::json OnceMaxCount;
    nlohmann::json Freight;
    // The chosen quantity as decimal text; never read from a reply.
    std::string goodsCount;

    // Whether the goods are delivered to an address: ProductType read as a truth value.
    bool isMaterial() const;

protected:
    nlohmann::json* slotForKey(std::string_view key) override;
};
