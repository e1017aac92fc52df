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
// "Pay/Order/Refund". An order made now carries the clock's time (its number,
// creation, payment and voucher validity) and its goods' picture; a shop
// takes it (`Installed::use`, the runner's `use`), and its reader may then
// review it once. The profile's "OrderCount" counts a reader's orders.
// Everything new is kept in memory only, under the key of the reader the Door
// names; a request without a session is refused with Code 40001. An order's
// state is an OrderState.
class SampleOrders {
public:
    // A reader's address (by user name and address id) as these routes keep
    // it, the ones added while the server runs included; null when none.
    using AddressLookup = std::function<nlohmann::json(const std::string& user, const std::string& addressId)>;
    // The reader (by user name) reviews the goods of the order: true when the
    // order is one of the reader's, of those goods and used, not reviewed yet,
    // and it is commented from then on; false leaves it as it was.
    using ReviewClaim =
        std::function<bool(const std::string& user, const std::string& orderId, const std::string& goodsId)>;

    // What the shop that takes an order's voucher (or hands over its goods)
    // found: the order it took, now used, or why it took none.
    struct OrderUse {
        enum class Result { Used, Unknown, NotPaid };
        Result result = Result::Unknown;
        std::string orderNo;
        std::string name;
        int state = 0;
    };
    // The shop takes the order named by its number ("OrderNo"), its id or its
    // voucher code (blanks aside): a paid, unused order becomes used (state 2).
    using OrderTaking = std::function<OrderUse(const std::string& order)>;

    struct Installed {
        AddressLookup addresses;
        ReviewClaim reviewed;
        OrderTaking use;
    };

    // Registers the handlers on `server`, which must outlive them, and makes
    // them the receiver of the payment stand-ins' notices.
    static Installed install(DevServer& server, const std::filesystem::path& folder,
                             std::shared_ptr<Door> door);
};

} // namespace devserver
