#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

namespace devserver {

class DevServer;
class SampleAccounts;

// The stand-in account server's side of buying: the goods of an order form
// ("Merchant/GetSalesPromotionsDetail", from `mall/goods.json` or the vouchers
// of `orders/promotions.json`), each reader's delivery addresses
// (`orders/addresses.json`, and the ones created while the server runs), and
// orders: created by "Pay/GenerateOrders", prepaid by "Pay/PrePay", and told by
// "Pay/GetOrderPayDetail" and "Pay/GetOrderPayResult". Each reader's orders
// (`orders/user-orders.json`, and the ones made while the server runs) are
// listed by "Pay/QueryUserOrders" and refunded by "Pay/Order/Refund". Everything new is kept
// in memory only. A request without a reader's session token is refused with
// Code 40001.
class SampleOrders {
public:
    // A reader's address (by user name and address id) as these routes keep
    // it, the ones added while the server runs included; null when none.
    using AddressLookup = std::function<nlohmann::json(const std::string& user, const std::string& addressId)>;

    static AddressLookup install(DevServer& server, const std::filesystem::path& folder,
                                 std::shared_ptr<SampleAccounts> accounts);
};

} // namespace devserver
