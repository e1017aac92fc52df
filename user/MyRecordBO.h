#pragma once

#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "user/OrangeCoinStoreModel.h"

// Turns the exchange records of "User/QueryMyIntegralOrders" into coin goods
// records: "CommodityIdx" as Idx, "CommodityName" as Title, "CommodityUrl" as
// Url, "CommodityImage" as Image, "TotalFee" as PresentPrice, "OrdersState" as
// State and "OrderId" as OrderId, each as the reply has it; a missing key
// leaves its field unset.
class MyRecordBO {
public:
    // One record per object of the list, in order; anything that is not a
    // list gives none, and an entry that is not an object is no exchange.
    static std::vector<std::shared_ptr<OrangeCoinStoreModel>> getMyRecordListData(const nlohmann::json& list);
};
