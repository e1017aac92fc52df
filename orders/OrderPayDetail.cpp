/*
 * Builds the payment-success record from a detail object, copying seven of its members into a
 * fresh order record. ValidTime goes through ServerTimeText::displayValue, so it holds display
 * text.
 */
#include "orders/OrderPayDetail.h"

#include "core/ServerTimeText.h"
#include "orders/OrdersClassifyModel.h"
#include "platform/foundation/Json.h"

std::shared_ptr<OrdersClassifyModel> OrderPayDetail::paidOrderRecord(const nlohmann::json& detail)
{
    namespace json = platform::json;
    auto record = std::make_shared<OrdersClassifyModel>();
    record->Price = json::member(detail, "Price");
    record->OrderName = json::member(detail, "OrderName");
    record->OrderID = json::member(detail, "OrderID");
    record->OrderNo = json::member(detail, "OrderNo");
    record->ValidTime = ServerTimeText::displayValue(json::member(detail, "ValidTime"));
    record->ExtractionCode = json::member(detail, "ExtractionCode");
    record->Freight = json::member(detail, "Freight");
    return record;
}
