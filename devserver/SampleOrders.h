#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

namespace devserver {

class DevServer;
class Door;

// The stand-in account server's side of buying: the goods of an order form
// ("Merchant/GetSalesPromotionsDetail", from `mall/goods.json` or the vouchers
// of `orders/promotions.json`), each reader's delivery addresses
// (`orders/addresses.json`, and the ones created while the server runs), and
// orders: made by "Pay/GenerateOrders" when the count is within the goods'
// limit and the price is the catalogue's price times the count plus the
// freight (an order of nothing to pay is paid as it is made), prepaid by
// "Pay/PrePay", paid by the payment provider's notice (PaymentNotices) of a
// payment that "Pay/PrePay" handed out, and told to the reader whose order it
// is by "Pay/GetOrderPayDetail" and, once paid, "Pay/GetOrderPayResult". Each
// reader's orders (`orders/user-orders.json`, and the ones made while the
// server runs) are listed by "Pay/QueryUserOrders" and refunded by
// "Pay/Order/Refund". Everything new is kept in memory only, under the key of
// the reader the Door names; a request without a session is refused with
// Code 40001. An order's state is an OrderState.
class SampleOrders {
public:
    // A reader's address (by user name and address id) as these routes keep
    // it, the ones added while the server runs included; null when none.
    using AddressLookup = std::function<nlohmann::json(const std::string& user, const std::string& addressId)>;
    // The reader (by user name) reviewed the goods of the order: one of the
    // reader's used orders is commented from then on.
    using ReviewMark = std::function<void(const std::string& user, const std::string& orderId)>;

    struct Installed {
        AddressLookup addresses;
        ReviewMark reviewed;
    };

    // Registers the handlers on `server`, which must outlive them, and makes
    // them the receiver of the payment stand-ins' notices.
    static Installed install(DevServer& server, const std::filesystem::path& folder,
                             std::shared_ptr<Door> door);
};

} // namespace devserver
