/*
 * Turns a reply's activity lists into shared FoundActiveVO records: each public reader hands
 * foundActiveRecords a filler that copies its own set of keys, and the shared loop handles the
 * list's shape and tags every record as an activity. The two readers differ only in which members
 * they copy, the slider taking its picture from another key.
 */
#include "local/FoundActiveBO.h"

#include <functional>

#include "core/ContentTypeValue.h"
#include "platform/foundation/Json.h"

namespace json = platform::json;

namespace {

using FoundActiveFill = std::function<void(FoundActiveVO&, const nlohmann::json&)>;

// A value that is not an array gives an empty list; each object element gives one record in order
// and other elements are skipped, so [{...}, 3, {...}] gives two records. The type tag is set
// after the filler, so no filler can change it.
std::vector<std::shared_ptr<FoundActiveVO>> foundActiveRecords(const nlohmann::json& data, const FoundActiveFill& fill)
{
    std::vector<std::shared_ptr<FoundActiveVO>> records;
    if (!data.is_array())
        return records;
    for (const auto& item : data) {
        if (!item.is_object())
            continue;
        auto record = std::make_shared<FoundActiveVO>();
        fill(*record, item);
        record->ActiveTypeValue = std::to_string(ContentTypeValue::Activity);
        records.push_back(std::move(record));
    }
    return records;
}

// Each field reads one member through member and textValue, and the record takes whatever text
// they give, a missing key included.
std::string foundActiveText(const nlohmann::json& item, const char* key)
{
    return json::textValue(json::member(item, key));
}

} // namespace

std::vector<std::shared_ptr<FoundActiveVO>> FoundActiveBO::getFoundActiveListData(const nlohmann::json& data)
{
    return foundActiveRecords(data, [](FoundActiveVO& record, const nlohmann::json& item) {
        record.ActiveID = foundActiveText(item, "ActivityID");
        record.ActivityType = foundActiveText(item, "ActivityType");
        record.ActiveImgUrl = foundActiveText(item, "Image");
        record.ActiveTitle = foundActiveText(item, "ActivityName");
        record.ActiveDes = foundActiveText(item, "RegistActivityType");
        record.ActiveAdd = foundActiveText(item, "ActivityAddress");
        record.ActivePer = foundActiveText(item, "Cost");
        record.ActiveUrl = foundActiveText(item, "Url");
    });
}

std::vector<std::shared_ptr<FoundActiveVO>> FoundActiveBO::getFoundSilderListData(const nlohmann::json& data)
{
    // The slider leaves title, description, venue and cost untouched, so they keep the values a
    // new record starts with.
    return foundActiveRecords(data, [](FoundActiveVO& record, const nlohmann::json& item) {
        record.ActiveID = foundActiveText(item, "ActivityID");
        record.ActivityType = foundActiveText(item, "ActivityType");
        record.ActiveImgUrl = foundActiveText(item, "SilderImage");
        record.ActiveUrl = foundActiveText(item, "Url");
    });
}
