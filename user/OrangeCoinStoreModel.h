#pragma once

#include <string_view>

#include <nlohmann/json.hpp>

#include "core/BaseModel.h"

// Coin goods of the coin store, filled by key from one goods object of the
// store's reply; the exchange records fill the same record from the keys of an
// exchange (see MyRecordBO). The values are kept as the reply has them and
// shown through their text form.
class OrangeCoinStoreModel : public BaseModel {
public:
    // The goods id, the goods page's "goodsId".
    nlohmann::json Idx;
    // "1" goods delivered to an address, "0" a coupon.
    nlohmann::json ProductType;
    // The address of the server's goods page.
    nlohmann::json Url;
    nlohmann::json Image;
    nlohmann::json Title;
    // The price in coins.
    nlohmann::json PresentPrice;
    // "1" on exchange, "2" ended.
    nlohmann::json State;
    // The exchange order, only in the exchange records.
    nlohmann::json OrderId;

protected:
    nlohmann::json* slotForKey(std::string_view key) override;
};
