#include "devserver/SampleOrders.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "devserver/DevServer.h"
#include "devserver/RecordClock.h"
#include "devserver/Door.h"
#include "devserver/OrderState.h"
#include "devserver/RandomHex.h"
#include "devserver/SampleAccounts.h"
#include "devserver/SampleReplies.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/PaymentNotices.h"

namespace devserver {

namespace {

using sample::jsonReply;
using sample::readJson;

Reply refusal(int code, const std::string& message)
{
    return jsonReply({{"Code", code}, {"Message", message}, {"Data", nullptr}});
}

Reply success(nlohmann::json data)
{
    return jsonReply({{"Code", 0}, {"Message", ""}, {"Data", std::move(data)}});
}

constexpr const char* kSessionEnded = "登录已失效，请重新登录";
// How long a voucher bought now is good, in days after the day it was bought.
constexpr int kVoucherValidDays = 90;

// Page "Page" (from 1; 0 is the first too) of "PageSize" items (20 when out
// of 1 to 100), the offset counted wide, so no page number overflows it.
nlohmann::json orderPage(const nlohmann::json& all, const RecordedRequest& request)
{
    const long long page = std::max(1LL, platform::json::longValue(request.queryValue("Page").value_or("1")));
    long long size = platform::json::longValue(request.queryValue("PageSize").value_or("20"));
    if (size < 1 || size > 100)
        size = 20;
    nlohmann::json items = nlohmann::json::array();
    if (!all.is_array() || page - 1 >= static_cast<long long>(all.size()))
        return items;
    for (auto i = static_cast<std::size_t>(page - 1) * static_cast<std::size_t>(size);
         i < all.size() && items.size() < static_cast<std::size_t>(size); ++i)
        items.push_back(all[i]);
    return items;
}

long long centsOf(const nlohmann::json& amount)
{
    return std::llround(platform::json::doubleValue(amount) * 100);
}

// What the server keeps while it runs: addresses by reader and orders by id.
struct Store {
    std::mutex mutex;
    bool addressesLoaded = false;
    std::map<std::string, nlohmann::json> addresses;
    std::map<std::string, nlohmann::json> orders;
    // Each reader's orders by id, newest first.
    bool ordersLoaded = false;
    std::map<std::string, std::vector<std::string>> ordersOf;
    // The payments handed out by "Pay/PrePay", by what the provider is given
    // (WeChat's prepay id, Alipay's order text): the order and the method,
    // which the order shows once the provider's notice says it is paid.
    struct Trade {
        std::string orderId;
        std::string payWay;
    };
    std::map<std::string, Trade> trades;
    // Names this server's trades, and no other's: every stand-in in the
    // process hears every provider's notice, and its orders' ids follow the
    // same counter as another's.
    const std::string tradeTag = randomHex(8);
    // Ids of orders made while the server runs follow the samples'.
    long long nextOrder = 40001;
    long long nextAddress = 900;
};

class Orders {
public:
    Orders(DevServer& server, std::filesystem::path folder, std::shared_ptr<SampleAccounts> accounts)
        : server_(server), folder_(std::move(folder)), accounts_(std::move(accounts))
    {
    }

    void listen(std::unique_ptr<platform::PaymentNotices::Listening> listening) { listening_ = std::move(listening); }

    // The key of the reader of the request's session, as the door reads it.
    std::optional<std::string> reader(const RecordedRequest& request) const
    {
        return accounts_->reader(Door::token(request));
    }

    Reply goods(const RecordedRequest& request) const { return goodsById(request.queryValue("SPId").value_or("")); }

    Reply goodsById(const std::string& id) const
    {
        nlohmann::json promotions = readJson(folder_ / "orders" / "promotions.json", server_.baseUrl());
        if (const auto& voucher = platform::json::member(promotions, id); voucher.is_object()) {
            nlohmann::json data = voucher;
            data["Idx"] = id;
            return success(data);
        }
        nlohmann::json goods = readJson(folder_ / "mall" / "goods.json", server_.baseUrl());
        if (goods.is_array()) {
            for (const auto& item : goods) {
                if (platform::json::textValue(platform::json::member(item, "ProductId")) != id || id.empty())
                    continue;
                return success({{"Idx", id},
                                {"Merchants_Idx", platform::json::member(item, "MerchantIdx")},
                                {"Title", platform::json::member(item, "Title")},
                                {"Image", platform::json::member(item, "Image")},
                                {"Url", platform::json::member(item, "Url")},
                                {"MerchantsTitle", "霁川好物店"},
                                {"ProductType", platform::json::member(item, "ProductType")},
                                {"PresentPrice", platform::json::member(item, "PresentPrice")},
                                {"OnceMaxCount", 5},
                                {"Freight", "5.00"}});
            }
        }
        return refusal(10001, "该商品已下架");
    }

    Reply queryAddresses(const RecordedRequest& request)
    {
        auto user = reader(request);
        if (!user)
            return refusal(40001, kSessionEnded);
        std::lock_guard lock(store_->mutex);
        loadAddresses();
        const nlohmann::json& all = store_->addresses[*user];
        nlohmann::json items = orderPage(all, request);
        return success({{"Data", items}, {"Total", all.size()}});
    }

    Reply createAddress(const RecordedRequest& request)
    {
        auto user = reader(request);
        if (!user)
            return refusal(40001, kSessionEnded);
        if (auto refused = addressRefusal(request))
            return *refused;
        std::lock_guard lock(store_->mutex);
        loadAddresses();
        nlohmann::json address = {{"ID", std::to_string(++store_->nextAddress)}};
        for (const char* key : {"Name", "PhoneNum", "ZipCode", "Address"})
            address[key] = request.formValue(key).value_or("");
        address["IsDefault"] = request.formValue("IsDefault").value_or("false") == "true" ? 1 : 0;
        auto& list = store_->addresses[*user];
        if (!list.is_array())
            list = nlohmann::json::array();
        keepOneDefault(list, address);
        // A new address comes first, as the reader's newest.
        list.insert(list.begin(), address);
        return jsonReply({{"Code", 0}, {"Message", "保存成功"}, {"Data", address}});
    }

    Reply updateAddress(const RecordedRequest& request)
    {
        return changeAddress(request, [&request](nlohmann::json& list, nlohmann::json& address) {
            if (auto refused = addressRefusal(request))
                return *refused;
            for (const char* key : {"Name", "PhoneNum", "ZipCode", "Address"})
                address[key] = request.formValue(key).value_or("");
            address["IsDefault"] = request.formValue("IsDefault").value_or("false") == "true" ? 1 : 0;
            keepOneDefault(list, address);
            return jsonReply({{"Code", 0}, {"Message", "修改成功"}, {"Data", address}});
        });
    }

    Reply deleteAddress(const RecordedRequest& request)
    {
        return changeAddress(request, [](nlohmann::json& list, nlohmann::json& address) {
            const std::string id = platform::json::textValue(address["ID"]);
            list.erase(std::remove_if(list.begin(), list.end(),
                                      [&id](const auto& kept) { return platform::json::textValue(kept["ID"]) == id; }),
                       list.end());
            return jsonReply({{"Code", 0}, {"Message", "删除成功"}, {"Data", nullptr}});
        });
    }

    Reply generateOrder(const RecordedRequest& request)
    {
        auto user = reader(request);
        if (!user)
            return refusal(40001, kSessionEnded);
        const std::string goodsId = request.formValue("Coupon_Idx").value_or("");
        auto goodsReply = platform::json::parse(goodsById(goodsId).body).value_or(nullptr);
        const nlohmann::json& goodsData = platform::json::member(goodsReply, "Data");
        if (!goodsData.is_object())
            return refusal(10001, "该商品已下架");
        // The count within the goods' limit, and the price the catalogue's
        // price times the count plus the freight, to the cent.
        const long long count = plain::number(request.formValue("Count").value_or(""), 9999).value_or(0);
        if (count < 1 || count > platform::json::longValue(goodsData["OnceMaxCount"]))
            return refusal(10002, "购买数量不正确");
        const long long total = centsOf(goodsData["PresentPrice"]) * count + centsOf(goodsData["Freight"]);
        if (plain::cents(request.formValue("Price").value_or("")) != total)
            return refusal(10003, "订单金额不正确");
        // Kept as the amount it is, in one form whatever form it came in ("17.5" as "17.50").
        const std::string price = plain::decimal(total);
        std::lock_guard lock(store_->mutex);
        const std::string id = std::to_string(store_->nextOrder++);
        const bool delivered = platform::json::intValue(goodsData["ProductType"]) == 1;
        nlohmann::json order = {{"OrderID", id},
                                {"OrderNo", orderNumber(id)},
                                {"SalesIdx", goodsId},
                                {"OrderName", goodsData["Title"]},
                                {"Image", platform::json::member(goodsData, "Image")},
                                {"Url", platform::json::member(goodsData, "Url")},
                                {"MerchantIdx", platform::json::member(goodsData, "Merchants_Idx")},
                                {"MerchantName", goodsData["MerchantsTitle"]},
                                {"OrderType", delivered ? 1 : 0},
                                {"OrderStatus", static_cast<int>(OrderState::Unpaid)},
                                {"UnitPrice", goodsData["PresentPrice"]},
                                {"Price", price},
                                {"Count", count},
                                {"Freight", goodsData["Freight"]},
                                {"PayWay", nullptr},
                                {"CreateTime", RecordClock::now()},
                                {"PayTime", nullptr},
                                {"ExtractionCode", ""},
                                // A voucher is good until the end of its validity's last day; goods have none.
                                {"ValidTime", delivered ? nlohmann::json(nullptr)
                                                        : nlohmann::json(RecordClock::endOfDayAfter(kVoucherValidDays))},
                                {"LeaveWord", request.formValue("LeaveWord").value_or("")},
                                {"Notice", ""},
                                {"PayWays", {"wx", "zfb"}},
                                {"UserAddress", nullptr}};
        order["UserAddress"] = addressLocked(*user, request.formValue("UserAddressIdx").value_or(""));
        // Nothing to pay: the order is paid as it is made.
        if (total == 0)
            markPaid(order, id, "ZFB");
        loadOrders();
        store_->orders[id] = order;
        auto& own = store_->ordersOf[*user];
        own.insert(own.begin(), id);
        return success({{"Order_Idx", id}, {"PayWays", order["PayWays"]}, {"Price", price}});
    }

    // Prepays one of the reader's own orders; the method is what the order
    // shows once it is paid.
    Reply prePay(const RecordedRequest& request)
    {
        const auto user = reader(request);
        if (!user)
            return refusal(40001, kSessionEnded);
        const std::string id = request.queryValue("OrderID").value_or("");
        std::lock_guard lock(store_->mutex);
        loadOrders();
        if (!store_->orders.count(id) || !owns(*user, id))
            return refusal(10001, "订单不存在");
        const std::string payWay = request.queryValue("PayWay").value_or("");
        if (payWay == "WX") {
            const std::string prepayId = "wx-prepay-" + store_->tradeTag + "-" + id;
            store_->trades[prepayId] = {id, payWay};
            return success({{"Mch_Id", "1900000109"},
                            {"PrePayID", prepayId},
                            {"Package", "Sign=WXPay"},
                            {"Nonce_Str", "stand-in-nonce"},
                            {"Time_Stamp", "1765700000"},
                            {"Sign", "stand-in-signature"}});
        }
        if (payWay == "ZFB") {
            const std::string orderText =
                "app_id=2016000000000000&biz_content={\"out_trade_no\":\"" + store_->tradeTag + "-" + id
                + "\"}&sign=stand-in-signature";
            store_->trades[orderText] = {id, payWay};
            return success({{"Package", orderText}});
        }
        return refusal(10003, "不支持的支付方式");
    }

    // The payment provider's notice: the payment it was handed is made, so the
    // order it was prepaid for is paid with that method. A trade this server
    // never handed out pays nothing.
    void providerNotice(const std::string& trade)
    {
        std::lock_guard lock(store_->mutex);
        const auto found = store_->trades.find(trade);
        if (found == store_->trades.end())
            return;
        auto order = store_->orders.find(found->second.orderId);
        if (order != store_->orders.end() && orderStateOf(order->second) == OrderState::Unpaid)
            markPaid(order->second, order->first, found->second.payWay);
    }

    // One of the reader's orders, as it is: no session, or an order that is
    // not the reader's (an empty id too), gets the refusal. Reading changes
    // nothing. The payment result confirms only an order that is paid, by a
    // payment (the provider's notice) or as free.
    Reply orderDetail(const RecordedRequest& request, bool confirming)
    {
        const auto user = reader(request);
        if (!user)
            return refusal(40001, kSessionEnded);
        const std::string id = request.queryValue("OrderId").value_or("");
        std::lock_guard lock(store_->mutex);
        loadOrders();
        auto found = store_->orders.find(id);
        if (found == store_->orders.end() || !owns(*user, id))
            return refusal(10001, "订单不存在");
        if (confirming && orderStateOf(found->second) == OrderState::Unpaid)
            return refusal(10004, "订单尚未支付");
        return success(found->second);
    }

    // A goods review of the reader's used order of those goods marks the
    // order commented; any other order takes no review.
    bool reviewed(const std::string& user, const std::string& orderId, const std::string& goodsId)
    {
        std::lock_guard lock(store_->mutex);
        loadOrders();
        if (orderId.empty() || !owns(user, orderId))
            return false;
        nlohmann::json& order = store_->orders[orderId];
        if (orderStateOf(order) != OrderState::Used || platform::json::textValue(order["SalesIdx"]) != goodsId)
            return false;
        setOrderState(order, OrderState::Commented);
        return true;
    }

    // The shop takes a paid order: by its number, its id or its voucher code.
    SampleOrders::OrderUse use(const std::string& named)
    {
        std::string digits;
        for (char c : named)
            if (c != ' ')
                digits += c;
        SampleOrders::OrderUse outcome;
        std::lock_guard lock(store_->mutex);
        loadOrders();
        for (auto& [id, order] : store_->orders) {
            const std::string code = platform::json::textValue(order["ExtractionCode"]);
            if (named.empty()
                || (id != named && platform::json::textValue(order["OrderNo"]) != named && (code.empty() || code != digits)))
                continue;
            outcome.orderNo = platform::json::textValue(order["OrderNo"]);
            outcome.name = platform::json::textValue(order["OrderName"]);
            if (orderStateOf(order) == OrderState::Unused) {
                setOrderState(order, OrderState::Used);
                outcome.result = SampleOrders::OrderUse::Result::Used;
            } else {
                outcome.result = SampleOrders::OrderUse::Result::NotPaid;
            }
            outcome.state = platform::json::intValue(order["OrderStatus"]);
            return outcome;
        }
        return outcome;
    }

    // How many orders the reader has made, in every state.
    long long count(const std::string& user)
    {
        std::lock_guard lock(store_->mutex);
        loadOrders();
        const auto found = store_->ordersOf.find(user);
        return found == store_->ordersOf.end() ? 0 : static_cast<long long>(found->second.size());
    }

    nlohmann::json address(const std::string& user, const std::string& addressId)
    {
        std::lock_guard lock(store_->mutex);
        return addressLocked(user, addressId);
    }

    // A page of the reader's orders of one kind ("Type": 0 all, -1 unpaid, 1
    // unused, 2 to be commented), with the counts of the three kinds.
    Reply userOrders(const RecordedRequest& request)
    {
        auto user = reader(request);
        if (!user)
            return refusal(40001, "账号已在其他设备登陆，请重新登陆");
        const std::string type = request.queryValue("Type").value_or("0");
        std::lock_guard lock(store_->mutex);
        loadOrders();
        int unpaid = 0;
        int unused = 0;
        int uncommented = 0;
        nlohmann::json chosen = nlohmann::json::array();
        for (const auto& id : store_->ordersOf[*user]) {
            const nlohmann::json& order = store_->orders[id];
            const OrderState state = orderStateOf(order);
            unpaid += state == OrderState::Unpaid;
            unused += state == OrderState::Unused;
            uncommented += state == OrderState::Used;
            if (type == "0" || (type == "-1" && state == OrderState::Unpaid) || (type == "1" && state == OrderState::Unused)
                || (type == "2" && state == OrderState::Used))
                chosen.push_back(order);
        }
        nlohmann::json items = orderPage(chosen, request);
        return success({{"PayWays", {"wx", "zfb"}},
                        {"UnpaidCount", unpaid},
                        {"NotUsedCount", unused},
                        {"UnCommentCount", uncommented},
                        {"Data", items}});
    }

    // A refund of the reader's paid, unused order that cost something; the
    // order is then being refunded.
    Reply refund(const RecordedRequest& request)
    {
        auto user = reader(request);
        if (!user)
            return refusal(40001, "账号已在其他设备登陆，请重新登陆");
        const std::string id = request.queryValue("OrderId").value_or("");
        std::lock_guard lock(store_->mutex);
        loadOrders();
        auto found = store_->orders.find(id);
        if (found == store_->orders.end() || !owns(*user, id))
            return refusal(10001, "订单不存在");
        if (orderStateOf(found->second) != OrderState::Unused || centsOf(found->second["Price"]) == 0)
            return refusal(10002, "该订单当前不能退款");
        setOrderState(found->second, OrderState::Refunding);
        return jsonReply({{"Code", 0}, {"Message", "退款申请已提交"}, {"Data", nullptr}});
    }

private:
    // An address needs its consignee, phone number and street written, the
    // number in digits (no letters, blanks or signs).
    static std::optional<Reply> addressRefusal(const RecordedRequest& request)
    {
        const std::string phone = request.formValue("PhoneNum").value_or("");
        if (!plain::written(request.formValue("Name").value_or("")))
            return refusal(10002, "请填写收货人");
        if (!plain::written(phone))
            return refusal(10002, "请填写电话号码");
        if (!std::all_of(phone.begin(), phone.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return refusal(10002, "电话号码格式不正确");
        if (!plain::written(request.formValue("Address").value_or("")))
            return refusal(10002, "请填写详细地址");
        return std::nullopt;
    }

    // Whether the order is one of the reader's; the store's lock is held.
    bool owns(const std::string& user, const std::string& orderId) const
    {
        const auto found = store_->ordersOf.find(user);
        return found != store_->ordersOf.end()
            && std::find(found->second.begin(), found->second.end(), orderId) != found->second.end();
    }

    nlohmann::json addressLocked(const std::string& user, const std::string& addressId)
    {
        loadAddresses();
        for (const auto& address : store_->addresses[user])
            if (platform::json::textValue(address["ID"]) == addressId && !addressId.empty())
                return address;
        return nullptr;
    }

    // Marks the order paid with the method; a voucher gets its code then.
    // The store's lock is held.
    static void markPaid(nlohmann::json& order, const std::string& id, const std::string& payWay)
    {
        setOrderState(order, OrderState::Unused);
        order["PayWay"] = payWay;
        order["PayTime"] = RecordClock::now();
        // The voucher's code: "8866", the day it was paid and the order's last four digits.
        if (platform::json::intValue(order["OrderType"]) != 1 && platform::json::textValue(order["ExtractionCode"]).empty())
            order["ExtractionCode"] = "8866" + RecordClock::day() + std::string(4 - std::min<std::size_t>(id.size(), 4), '0')
                                      + id.substr(id.size() > 4 ? id.size() - 4 : 0);
    }

    // "QM", the day and the id in six digits, as the sample orders are numbered.
    static std::string orderNumber(const std::string& id)
    {
        return "QM" + RecordClock::day() + std::string(6 - std::min<std::size_t>(id.size(), 6), '0') + id;
    }

    void loadOrders()
    {
        if (store_->ordersLoaded)
            return;
        store_->ordersLoaded = true;
        nlohmann::json sample = readJson(folder_ / "orders" / "user-orders.json", server_.baseUrl());
        if (!sample.is_object())
            return;
        for (const auto& [user, list] : sample.items()) {
            if (!list.is_array())
                continue;
            for (const auto& order : list) {
                const std::string id = platform::json::textValue(platform::json::member(order, "OrderID"));
                store_->orders[id] = order;
                store_->ordersOf[user].push_back(id);
            }
        }
    }

    // Runs `change` on the reader's list and the address of the posted "ID",
    // under the store's lock; an address the reader has not is refused.
    template <class Change>
    Reply changeAddress(const RecordedRequest& request, Change change)
    {
        auto user = reader(request);
        if (!user)
            return refusal(40001, kSessionEnded);
        std::lock_guard lock(store_->mutex);
        loadAddresses();
        auto& list = store_->addresses[*user];
        const std::string id = request.formValue("ID").value_or("");
        if (list.is_array() && !id.empty())
            for (auto& address : list)
                if (platform::json::textValue(address["ID"]) == id)
                    return change(list, address);
        return refusal(10001, "地址不存在");
    }

    // A reader has one default address: a new default one takes the mark from the others.
    static void keepOneDefault(nlohmann::json& list, const nlohmann::json& chosen)
    {
        if (platform::json::intValue(chosen["IsDefault"]) != 1)
            return;
        for (auto& address : list)
            if (platform::json::textValue(address["ID"]) != platform::json::textValue(chosen["ID"]))
                address["IsDefault"] = 0;
    }

    void loadAddresses()
    {
        if (store_->addressesLoaded)
            return;
        store_->addressesLoaded = true;
        nlohmann::json sample = readJson(folder_ / "orders" / "addresses.json", server_.baseUrl());
        if (sample.is_object())
            for (const auto& [user, list] : sample.items())
                store_->addresses[user] = list;
    }

    DevServer& server_;
    std::filesystem::path folder_;
    std::shared_ptr<SampleAccounts> accounts_;
    std::shared_ptr<Store> store_ = std::make_shared<Store>();
    std::unique_ptr<platform::PaymentNotices::Listening> listening_;
};

} // namespace

SampleOrders::Installed SampleOrders::install(DevServer& server, const std::filesystem::path& folder,
                                                 std::shared_ptr<Door> door)
{
    std::shared_ptr<SampleAccounts> accounts(door, &door->accounts());
    SampleAccounts* readers = accounts.get();
    auto orders = std::make_shared<Orders>(server, folder, std::move(accounts));
    // The accounts hold the counter, and the orders the accounts: the counter holds them weakly.
    readers->recordCounts().add("OrderCount", [weak = std::weak_ptr(orders)](const std::string& user) {
        auto kept = weak.lock();
        return kept ? kept->count(user) : 0LL;
    });
    server.handle("GET", "/api/Merchant/GetSalesPromotionsDetail",
                  [orders](const RecordedRequest& request) { return orders->goods(request); });
    server.handle("GET", "/api/User/QueryAddress",
                  [orders](const RecordedRequest& request) { return orders->queryAddresses(request); });
    server.handle("POST", "/api/User/Address/create",
                  [orders](const RecordedRequest& request) { return orders->createAddress(request); });
    server.handle("POST", "/api/User/Address/update",
                  [orders](const RecordedRequest& request) { return orders->updateAddress(request); });
    server.handle("POST", "/api/User/Address/delete",
                  [orders](const RecordedRequest& request) { return orders->deleteAddress(request); });
    server.handle("POST", "/api/Pay/GenerateOrders",
                  [orders](const RecordedRequest& request) { return orders->generateOrder(request); });
    server.handle("POST", "/api/Pay/PrePay",
                  [orders](const RecordedRequest& request) { return orders->prePay(request); });
    server.handle("GET", "/api/Pay/GetOrderPayDetail",
                  [orders](const RecordedRequest& request) { return orders->orderDetail(request, false); });
    server.handle("GET", "/api/Pay/QueryUserOrders",
                  [orders](const RecordedRequest& request) { return orders->userOrders(request); });
    server.handle("GET", "/api/Pay/Order/Refund",
                  [orders](const RecordedRequest& request) { return orders->refund(request); });
    server.handle("GET", "/api/Pay/GetOrderPayResult",
                  [orders](const RecordedRequest& request) { return orders->orderDetail(request, true); });
    // The payment stand-ins notice this server of the payments it handed out,
    // for as long as its handlers keep the orders, beside any other server's.
    orders->listen(std::make_unique<platform::PaymentNotices::Listening>(
        [weak = std::weak_ptr<Orders>(orders)](const std::string&, const std::string& trade) {
            if (auto kept = weak.lock())
                kept->providerNotice(trade);
        }));
    Installed installed;
    installed.addresses = [orders](const std::string& user, const std::string& addressId) {
        return orders->address(user, addressId);
    };
    installed.reviewed = [orders](const std::string& user, const std::string& orderId, const std::string& goodsId) {
        return orders->reviewed(user, orderId, goodsId);
    };
    installed.use = [orders](const std::string& order) { return orders->use(order); };
    return installed;
}

} // namespace devserver
