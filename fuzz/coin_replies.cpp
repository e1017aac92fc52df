// The points store's replies as its screens read them: the coin goods of the
// store ("List" inside "Data", each shown by a goods tile) and the exchange
// records ("Data" inside "Data"), each a coin goods record of its own keys.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "fuzz/FuzzCheck.h"
#include "mall/MallRecords.h"
#include "platform/foundation/Json.h"
#include "platform/ui/Label.h"
#include "user/MyRecordBO.h"
#include "user/OrangeCoinStoreCCell.h"
#include "user/OrangeCoinStoreModel.h"

namespace json = platform::json;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const nlohmann::json reply = json::parse(text).value_or(nullptr);
    const nlohmann::json& payload = json::member(reply, "Data");

    static auto tile = BaseCollectionViewCell::create<OrangeCoinStoreCCell>();
    for (const auto& goods : MallRecords::listOf<OrangeCoinStoreModel>(json::member(payload, "List"))) {
        tile->setModel(goods);
        const std::string state = tile->activityStateLabel->text();
        FUZZ_CHECK(state.empty() || state == "换购中" || state == "已结束");
    }

    const nlohmann::json& exchanges = json::member(payload, "Data");
    const auto records = MyRecordBO::getMyRecordListData(exchanges);
    FUZZ_CHECK(records.size() <= (exchanges.is_array() ? exchanges.size() : 0));
    for (const auto& record : records)
        (void)json::textValue(record->OrderId);
    return 0;
}
