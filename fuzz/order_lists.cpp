// The order list's reply, and an order detail's "Data" as the detail screens
// read it: the mall order and its delivery address, the coin order, and the
// texts their rows make of dates and codes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/NSString_CreateNewString.h"
#include "core/ServerTimeText.h"
#include "fuzz/FuzzCheck.h"
#include "orders/ExchangeOKOrderModel.h"
#include "orders/OrderStatusCode.h"
#include "orders/OrdersClassifyModel.h"
#include "orders/OrdersListReply.h"
#include "orders/SubmitOrdersContactsModel.h"
#include "platform/foundation/Json.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const nlohmann::json reply = platform::json::parse(text).value_or(nullptr);

    const OrdersListReply list = OrdersListReply::read(reply);
    if (list.outcome != OrdersListReply::Outcome::Page)
        FUZZ_CHECK(list.orders.empty());
    FUZZ_CHECK(list.payWays.is_array());
    for (const auto& order : list.orders) {
        FUZZ_CHECK(order != nullptr);
        (void)OrderStatusCode::of(order->OrderStatus);
    }

    const nlohmann::json& detail = platform::json::member(reply, "Data");
    OrdersClassifyModel order;
    order.initWithDictionary(detail);
    SubmitOrdersContactsModel address;
    address.initWithDictionary(platform::json::member(detail, "UserAddress"));
    ExchangeOKOrderModel coins;
    coins.initWithDictionary(detail);
    (void)coins.isDeliveredGoods();
    (void)ServerTimeText::displayText(platform::json::textValue(order.PayTime));
    (void)NSString_CreateNewString::addSpaceToString(platform::json::textValue(order.ExtractionCode), 3, 1);
    (void)NSString_CreateNewString::judgeIsBlankStringWithString(order.Notice);
    return 0;
}
