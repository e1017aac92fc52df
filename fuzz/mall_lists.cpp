// The mall's list replies: the flash sale (its times and goods), the hot
// search words, the shop results with what their tiles make of tags, grades
// and distances, and the server's date-time texts.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/NSString_CreateNewString.h"
#include "core/ServerTimeText.h"
#include "fuzz/FuzzCheck.h"
#include "mall/DuzedudaZozaSearchShopsListModel.h"
#include "mall/HotSearchTModel.h"
#include "mall/MallRecords.h"
#include "mall/PanicBuyingReply.h"
#include "mall/ShopListCCell.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::string shownText = ServerTimeText::displayText(input);
    FUZZ_CHECK(shownText == input || platform::text::utf16Length(shownText) <= 19);

    const nlohmann::json reply = platform::json::parse(input).value_or(nullptr);
    const PanicBuyingReply sale = PanicBuyingReply::read(reply);
    // A time is kept as shown, at most 19 units, unless it came blank.
    for (const auto* time : {&sale.startTime, &sale.anotherStartTime, &sale.endTime})
        FUZZ_CHECK(platform::text::utf16Length(*time) <= 19 || NSString_CreateNewString::judgeIsBlankStringWithString(*time));
    FUZZ_CHECK(PanicBuyingReply::read(reply).goods.size() == sale.goods.size());
    for (const auto& goods : sale.goods)
        (void)platform::json::intValue(goods->ExitCount);

    const auto words = HotSearchTModel::wordsOf(reply);
    FUZZ_CHECK(words == HotSearchTModel::wordsOf(reply));

    const nlohmann::json& list = platform::json::member(platform::json::member(reply, "Data"), "Data");
    for (const auto& shop : MallRecords::listOf<DuzedudaZozaSearchShopsListModel>(list)) {
        const std::string distance = ShopListCCell::distanceText(shop->Distance);
        FUZZ_CHECK(distance == "<100米" || distance.ends_with("千米"));
        for (const auto& code : platform::text::split(platform::json::textValue(shop->ImageIco), ","))
            (void)ShopListCCell::activityImageName(code);
        (void)platform::json::intValue(shop->Grade);
    }
    return 0;
}
