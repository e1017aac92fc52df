// The coin store's replies: an exchange order as the success page and the
// order detail read it, and the goods whose whole coins the exchange form
// asks and sends.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/FuzzCheck.h"
#include "orders/ExchangeOKOrderModel.h"
#include "orders/SubmitOrdersGoodsDetailModel.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Text.h"
#include "user/CoinOrderDetailReply.h"
#include "user/OrangeCoinExchangeOKViewController.h"
#include "user/OrangeCoinTotalPriceTCell.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const nlohmann::json reply = platform::json::parse(input).value_or(nullptr);
    const nlohmann::json& order = platform::json::member(reply, "Data");

    CoinOrderDetailReply detail;
    detail.fill(order);
    FUZZ_CHECK(detail.goodsType == 0 || detail.goodsType == 1);
    FUZZ_CHECK(detail.orderModel && detail.contactModel);
    const auto values = OrangeCoinExchangeOKViewController::valuesOf(*detail.orderModel);
    FUZZ_CHECK(values.size() == 3 && values[0].size() == 4);
    for (std::size_t row : {2u, 3u})
        FUZZ_CHECK(platform::text::utf16Length(values[0][row]) <= 19 || values[0][row] == platform::json::textValue(
                       row == 2 ? detail.orderModel->CreateDateTime : detail.orderModel->ValidTime));

    // The exchange form counts the goods' price in whole coins.
    SubmitOrdersGoodsDetailModel goods;
    goods.initWithDictionary(order);
    goods.goodsCount = platform::json::textValue(platform::json::member(order, "Count"));
    const long long total = OrangeCoinTotalPriceTCell::totalCoins(goods);
    FUZZ_CHECK(total == OrangeCoinTotalPriceTCell::totalCoins(goods));
    (void)platform::json::textValue(platform::json::member(order, "Order_Idx"));
    return 0;
}
