/*
 * Reads a flash-sale reply's Data object into a PanicBuyingReply. The three sale times become
 * display text, TimeStamp is kept as it is, and GrapProducts becomes the list of goods records.
 */
#include "mall/PanicBuyingReply.h"

#include "core/NSString_CreateNewString.h"
#include "core/ServerTimeText.h"
#include "mall/MallRecords.h"
#include "platform/foundation/Json.h"

namespace {

std::string storedSaleTime(const nlohmann::json& value)
{
    // The blank check decides whether the server's time formatting is skipped for this value.
    if (NSString_CreateNewString::judgeIsBlankStringWithString(value))
        return platform::json::textValue(value);
    return platform::json::textValue(ServerTimeText::displayValue(value));
}

} // namespace

PanicBuyingReply PanicBuyingReply::read(const nlohmann::json& reply)
{
    const nlohmann::json& data = platform::json::member(reply, "Data");
    PanicBuyingReply read;
    read.startTime = storedSaleTime(platform::json::member(data, "StartTime"));
    read.timeStamp = platform::json::member(data, "TimeStamp");
    read.anotherStartTime = storedSaleTime(platform::json::member(data, "AnotherStartTime"));
    read.endTime = storedSaleTime(platform::json::member(data, "EndTime"));
    // These records keep grapType 0, because the model's key table cannot fill it from the reply.
    read.goods = MallRecords::listOf<PanicBuyingModel>(platform::json::member(data, "GrapProducts"));
    return read;
}
