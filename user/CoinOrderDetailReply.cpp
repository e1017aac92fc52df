#include "user/CoinOrderDetailReply.h"

#include "core/MallReplyCheck.h"
#include "core/MallRequest.h"
#include "orders/ExchangeOKOrderModel.h"
#include "orders/SubmitOrdersContactsModel.h"
#include "platform/foundation/Json.h"
#include "platform/net/FormRequest.h"

std::shared_ptr<platform::FormRequest> CoinOrderDetailReply::request(const std::string& token,
                                                                     const std::string& orderId)
{
    return MallRequest::requestWithUrlStr(ExchangeOKOrderModel::detailUrl(token, orderId));
}

bool CoinOrderDetailReply::read(const nlohmann::json& reply, const std::shared_ptr<platform::ViewController>& screen)
{
    if (MallReplyCheck::responseDataIsNormalWithInfo(reply, screen) != "0")
        return false;
    // A reply without an order leaves the page without rows, as a refusal does.
    const nlohmann::json& data = platform::json::member(reply, "Data");
    if (!data.is_object())
        return false;
    fill(data);
    return true;
}

void CoinOrderDetailReply::fill(const nlohmann::json& data)
{
    contactModel = std::make_shared<SubmitOrdersContactsModel>();
    contactModel->initWithDictionary(platform::json::member(data, "UserAddress"));
    orderModel = std::make_shared<ExchangeOKOrderModel>();
    orderModel->initWithDictionary(data);
    // Any kind but 0 is delivered, as the order's rows read it, so that the
    // layout and its rows always agree.
    goodsType = orderModel->isDeliveredGoods() ? 1 : 0;
}
