#pragma once

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

class ExchangeOKOrderModel;
class SubmitOrdersContactsModel;

namespace platform {
class FormRequest;
class ViewController;
} // namespace platform

// What the exchange-success page and the coin order detail read from the
// order-detail call of one coin order: the order, its delivery address and
// its kind, which chooses the layout.
class CoinOrderDetailReply {
public:
    // An unstarted GET of the order for the session token; the caller sets
    // the callbacks and starts it.
    static std::shared_ptr<platform::FormRequest> request(const std::string& token, const std::string& orderId);

    // Reads a reply that passes the reply check of the coin screens (its
    // alerts answered on `screen`); any other reply leaves everything as it
    // was and answers false.
    bool read(const nlohmann::json& reply, const std::shared_ptr<platform::ViewController>& screen);
    // Fills the records from the reply's "Data", whatever it holds.
    void fill(const nlohmann::json& data);

    bool hasArrived() const { return goodsType != -1; }
    bool isDeliveredGoods() const { return goodsType == 1; }

    std::shared_ptr<ExchangeOKOrderModel> orderModel;
    std::shared_ptr<SubmitOrdersContactsModel> contactModel;
    // -1 until a good reply came; then 1 for goods delivered to an address
    // (ProductType read as a whole number and not 0), else 0 for a coupon.
    int goodsType = -1;
};
