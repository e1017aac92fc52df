/*
 * Maps a JSON list of exchange records to OrangeCoinStoreModel records, copying each known key's
 * raw JSON value into its field; text conversion is left to whoever shows them.
 */
#include "user/MyRecordBO.h"

std::vector<std::shared_ptr<OrangeCoinStoreModel>> MyRecordBO::getMyRecordListData(const nlohmann::json& list)
{
    std::vector<std::shared_ptr<OrangeCoinStoreModel>> records;
    if (!list.is_array())
        return records;
    for (const auto& exchange : list) {
        // A non-object entry is skipped, and the remaining records keep their order.
        if (!exchange.is_object())
            continue;
        auto record = std::make_shared<OrangeCoinStoreModel>();
        // take copies a value only when its key is present, so a missing key leaves the field as
        // the model made it.
        auto take = [&exchange](const char* key, nlohmann::json& field) {
            if (exchange.contains(key))
                field = exchange[key];
        };
        take("CommodityIdx", record->Idx);
        take("CommodityName", record->Title);
        take("CommodityUrl", record->Url);
        take("CommodityImage", record->Image);
        take("TotalFee", record->PresentPrice);
        take("OrdersState", record->State);
        take("OrderId", record->OrderId);
        records.push_back(std::move(record));
    }
    return records;
}
