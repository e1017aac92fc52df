/*
 * Turns a services reply into link groups. It parses the JSON, walks each item of "Data", and
 * builds one group per item from its type name and its "ServiceLink" objects. Each link becomes a
 * shared FoundClassifyVO record.
 */
#include "local/ServiceListBO.h"

#include "platform/foundation/Json.h"

namespace json = platform::json;

std::vector<ServiceLinkGroup> ServiceListBO::getServiceListData(std::string_view reply)
{
    std::vector<ServiceLinkGroup> groups;
    const auto parsed = json::parse(reply);
    // A reply that does not parse gives no groups.
    if (!parsed)
        return groups;
    const auto& data = json::member(*parsed, "Data");
    if (!data.is_array())
        return groups;
    for (const auto& item : data) {
        const auto& links = json::member(item, "ServiceLink");
        // An item without a "ServiceLink" array, or with an empty one, adds no group. The other
        // groups keep their order.
        if (!links.is_array() || links.empty())
            continue;
        ServiceLinkGroup group;
        group.name = json::textValue(json::member(json::member(item, "ServiceArticleType"), "SerTypeName"));
        for (const auto& link : links) {
            // Each link gets its own record, so a grid and the screen it opens can share it.
            auto record = std::make_shared<FoundClassifyVO>();
            record->ClassifyIdx = json::textValue(json::member(link, "Id"));
            record->ClassifyName = json::textValue(json::member(link, "Detail"));
            record->ClassifyImgUrl = json::textValue(json::member(link, "ImageFile"));
            record->ClassifyUrl = json::textValue(json::member(link, "Url"));
            record->ClassifyIsUrl = json::boolValue(json::member(link, "IsUrl"));
            group.links.push_back(std::move(record));
        }
        groups.push_back(std::move(group));
    }
    return groups;
}
