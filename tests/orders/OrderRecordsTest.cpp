/*
 * Tests how the order records fill themselves from server replies and what they derive from those
 * replies. Each record takes only its own keys, leaves missing or null ones null, and never takes
 * the quantity the form owns. The checks also cover the default-address mark, goods and exchange
 * kinds, order state codes, the paid-order record built by OrderPayDetail, and the exchange detail
 * address, whose base comes from Settings overrides.
 */
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "orders/AddressesListTModel.h"
#include "orders/ExchangeOKOrderModel.h"
#include "orders/OrderPayDetail.h"
#include "orders/OrderStatusCode.h"
#include "orders/OrdersClassifyModel.h"
#include "orders/SubmitOrdersGoodsDetailModel.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Settings.h"

TEST(OrderRecordsTest, AnAddressIsTheDefaultOnlyWhenItsMarkReadsOne)
{
    struct Case {
        nlohmann::json address;
        bool isDefault;
    };
    // Only 1, true or "1" marks the default; 0, false, "", null or a missing key all leave the
    // address non-default.
    const Case cases[] = {
        {{{"IsDefault", 1}}, true},     {{{"IsDefault", true}}, true},   {{{"IsDefault", "1"}}, true},
        {{{"IsDefault", 0}}, false},    {{{"IsDefault", false}}, false}, {{{"IsDefault", ""}}, false},
        {nlohmann::json::object(), false}, {{{"IsDefault", nullptr}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address.dump());
        AddressesListTModel address;
        address.initWithDictionary(c.address);
        EXPECT_EQ(address.isDefaultAddress(), c.isDefault);
    }
}

TEST(OrderRecordsTest, GoodsRecordsFillTheirOwnKeysOnly)
{
    SubmitOrdersGoodsDetailModel goods;
    goods.initWithDictionary(nlohmann::json::parse(
        R"({"Idx":7,"Title":"山茶油","PresentPrice":"9.90","ProductType":"1","Freight":5,"goodsCount":"9","Extra":{"a":1}})"));
    EXPECT_EQ(goods.Title, "山茶油");
    EXPECT_EQ(goods.Freight, 5);
    EXPECT_TRUE(goods.isMaterial());
    EXPECT_TRUE(goods.OnceMaxCount.is_null());
    // The quantity is the form's own; a reply never sets it.
    EXPECT_EQ(goods.goodsCount, "");
    EXPECT_TRUE(goods.valueForKey("Extra").is_null());

    SubmitOrdersGoodsDetailModel voucher;
    voucher.initWithDictionary(nlohmann::json::parse(R"({"ProductType":"0"})"));
    EXPECT_FALSE(voucher.isMaterial());

    SubmitOrdersGoodsDetailModel nothing;
    // A null reply leaves every field null, and a record with no ProductType is not material.
    nothing.initWithDictionary(nullptr);
    EXPECT_TRUE(nothing.Title.is_null());
    EXPECT_FALSE(nothing.isMaterial());
}

TEST(OrderRecordsTest, OrdersFillByKeyAndReadTheirState)
{
    OrdersClassifyModel order;
    order.initWithDictionary(nlohmann::json::parse(
        R"({"OrderID":"88","Price":12.5,"Freight":null,"PayWays":["wx","zfb"],"Unknown":1,"OrderStatus":"2"})"));
    EXPECT_EQ(order.OrderID, "88");
    EXPECT_TRUE(order.Freight.is_null());
    EXPECT_EQ(order.PayWays.size(), 2u);
    // Status "2" maps to UsedNotCommented, and a null status reads as Unpaid.
    EXPECT_EQ(OrderStatusCode::of(order.OrderStatus), OrderStatusCode::UsedNotCommented);
    EXPECT_EQ(OrderStatusCode::of(nullptr), OrderStatusCode::Unpaid);
}

TEST(OrderRecordsTest, ThePaidOrderRecordTakesSevenKeysWithTheValidityShownAsADateTime)
{
    auto detail = nlohmann::json::parse(R"({"Price":"0.00","OrderName":"券","OrderID":"9","OrderNo":"N9",
        "ValidTime":"2026-12-31T23:59:59.123+08:00","ExtractionCode":"ABCD1234","Freight":8,"OrderStatus":1,
        "UserAddress":{"Name":"李"}})");
    // The reply's OrderStatus and UserAddress are not among the keys the record takes, so
    // OrderStatus stays null.
    auto record = OrderPayDetail::paidOrderRecord(detail);
    // A full date-time with fractional seconds and an offset is cut to its date and time, joined
    // by a space.
    EXPECT_EQ(record->ValidTime, "2026-12-31 23:59:59");
    EXPECT_EQ(record->OrderNo, "N9");
    EXPECT_EQ(record->Freight, 8);
    EXPECT_TRUE(record->OrderStatus.is_null());

    // A validity that is not a whole date-time is passed on as it is.
    EXPECT_EQ(OrderPayDetail::paidOrderRecord({{"ValidTime", "2026-12"}})->ValidTime, "2026-12");
    // A number is not reformatted and stays the number it was. A null detail yields a record with
    // every field null.
    EXPECT_EQ(OrderPayDetail::paidOrderRecord({{"ValidTime", 5}})->ValidTime, 5);
    EXPECT_TRUE(OrderPayDetail::paidOrderRecord(nullptr)->Price.is_null());
}

TEST(OrderRecordsTest, ExchangeOrdersFillTheirOwnKeysAndTellDeliveredGoodsFromCoupons)
{
    ExchangeOKOrderModel order;
    order.initWithDictionary(nlohmann::json::parse(
        R"({"CommodityName":"保温杯","ProductType":"1","TotalFee":300,"Notice":null,"OrderID":"x","UserAddress":{"Name":"李"}})"));
    EXPECT_EQ(order.CommodityName, "保温杯");
    EXPECT_EQ(order.TotalFee, 300);
    EXPECT_TRUE(order.Notice.is_null());
    // OrderID and UserAddress belong to other records, so this record leaves them out.
    EXPECT_TRUE(order.valueForKey("OrderID").is_null());
    EXPECT_TRUE(order.valueForKey("UserAddress").is_null());

    struct Case {
        nlohmann::json productType;
        bool delivered;
    };
    // "1", 1 and "2" count as delivered goods; "0", 0, null and the non-number "x" do not.
    const Case cases[] = {{"1", true}, {1, true}, {"2", true}, {"0", false}, {0, false}, {nullptr, false}, {"x", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.productType.dump());
        ExchangeOKOrderModel kind;
        kind.initWithDictionary({{"ProductType", c.productType}});
        EXPECT_EQ(kind.isDeliveredGoods(), c.delivered);
    }

    // A null "Data" leaves every field empty.
    ExchangeOKOrderModel nothing;
    nothing.initWithDictionary(nullptr);
    EXPECT_TRUE(nothing.CommodityName.is_null());
    EXPECT_FALSE(nothing.isDeliveredGoods());
}

TEST(OrderRecordsTest, TheExchangeOrderDetailAddressKeepsEachValueOneParameter)
{
    // The base address comes from the overridden setting. Reset afterwards so that no later test
    // reads it.
    platform::Settings::setOverrides({{"CmsApiBaseUrl", "http://127.0.0.1:1/api/"}});
    // The token holds & and =, which are percent-encoded so that the token stays the one Token
    // parameter and the order index stays OrderIdx.
    EXPECT_EQ(ExchangeOKOrderModel::detailUrl("t&k=1", "42"),
              "http://127.0.0.1:1/api/User/GetOrderDetail?Token=t%26k%3D1&OrderIdx=42");
    platform::Settings::reset();
}
