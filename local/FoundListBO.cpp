/*
 * Turns a page reply's "Data" object into entry records, one per object in its inner "Data" array,
 * in server order.
 */
#include "local/FoundListBO.h"

#include "platform/foundation/Json.h"

namespace json = platform::json;

std::vector<std::shared_ptr<FoundListVO>> FoundListBO::getFoundListData(const nlohmann::json& data)
{
    std::vector<std::shared_ptr<FoundListVO>> entries;
    // If the inner value is not an array, the result is empty.
    const auto& items = json::member(data, "Data");
    if (!items.is_array())
        return entries;
    for (const auto& item : items) {
        // Items that are not objects are skipped without a record.
        if (!item.is_object())
            continue;
        auto text = [&item](const char* key) { return json::textValue(json::member(item, key)); };
        auto entry = std::make_shared<FoundListVO>();
        entry->ListCIdx = text("Idx");
        entry->ListCTitle = text("Title");
        entry->ListCDetail = text("Detail");
        entry->ListCImage = text("Image");
        entry->ListCAddress = text("Address");
        entry->ListCGPS_X = text("GPS_X");
        entry->ListCGPS_Y = text("GPS_Y");
        // The telephone key is lower-case "phone", unlike the other keys.
        entry->ListCphone = text("phone");
        entries.push_back(std::move(entry));
    }
    return entries;
}
