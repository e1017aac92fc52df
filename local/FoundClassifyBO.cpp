/*
 * Turns a reply object into the service directory's categories.
 */
#include "local/FoundClassifyBO.h"

#include "platform/foundation/Json.h"

namespace json = platform::json;

std::vector<std::shared_ptr<FoundClassifyVO>> FoundClassifyBO::getFoundClassifyData(const nlohmann::json& data)
{
    std::vector<std::shared_ptr<FoundClassifyVO>> categories;
    const auto& items = json::member(data, "Data");
    // Any shape other than an array yields an empty list. Entries that are not objects are
    // skipped, so the result can be shorter than the array.
    if (!items.is_array())
        return categories;
    for (const auto& item : items) {
        if (!item.is_object())
            continue;
        auto category = std::make_shared<FoundClassifyVO>();
        category->ClassifyIdx = json::textValue(json::member(item, "Idx"));
        category->ClassifyName = json::textValue(json::member(item, "Name"));
        category->ClassifyImgUrl = json::textValue(json::member(item, "Image"));
        categories.push_back(std::move(category));
    }
    return categories;
}
