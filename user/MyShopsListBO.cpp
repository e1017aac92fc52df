/*
 * Turns a JSON list from the server into a vector of shared DuzedudaZozaSearchShopsListModel
 * records. The template walks the list, skips any entry that is not an object, and hands each new
 * record to a lambda that copies values by key. The shop lambda reads nine keys named like the
 * fields. The goods lambda maps five keys onto the same fields and leaves the remaining fields as
 * a new record has them.
 */
#include "user/MyShopsListBO.h"

#include <utility>

#include "mall/DuzedudaZozaSearchShopsListModel.h"
#include "platform/foundation/Json.h"

namespace {

// One record per object of the list, each filled by `fill`.
template <class Fill>
MyShopsListBO::Records favouriteRecordsOf(const nlohmann::json& list, Fill fill)
{
    MyShopsListBO::Records records;
    // A missing or null list, or a scalar, returns an empty vector rather than failing.
    if (!list.is_array())
        return records;
    for (const auto& entry : list) {
        if (!entry.is_object())
            continue;
        auto record = std::make_shared<DuzedudaZozaSearchShopsListModel>();
        fill(*record, entry);
        records.push_back(std::move(record));
    }
    return records;
}

} // namespace

MyShopsListBO::Records MyShopsListBO::getMyShopsListData(const nlohmann::json& shops)
{
    return favouriteRecordsOf(shops, [](DuzedudaZozaSearchShopsListModel& shop, const nlohmann::json& entry) {
        using platform::json::member;
        shop.Idx = member(entry, "Idx");
        shop.Name = member(entry, "Name");
        shop.Image = member(entry, "Image");
        shop.AvgConsumption = member(entry, "AvgConsumption");
        shop.Address = member(entry, "Address");
        shop.Distance = member(entry, "Distance");
        shop.ImageIco = member(entry, "ImageIco");
        shop.Grade = member(entry, "Grade");
        shop.Url = member(entry, "Url");
    });
}

MyShopsListBO::Records MyShopsListBO::getMyGoodsListData(const nlohmann::json& goods)
{
    return favouriteRecordsOf(goods, [](DuzedudaZozaSearchShopsListModel& item, const nlohmann::json& entry) {
        using platform::json::member;
        item.Idx = member(entry, "SalesPromotion_Idx");
        item.Name = member(entry, "Title");
        item.Image = member(entry, "Image");
        // A goods item's price goes into the AvgConsumption field, which the shop records use for
        // the average spend.
        item.AvgConsumption = member(entry, "PresentPrice");
        item.Url = member(entry, "Url");
    });
}
