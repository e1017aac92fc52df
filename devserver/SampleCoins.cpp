#include "devserver/SampleCoins.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "devserver/DevServer.h"
#include "devserver/RecordClock.h"
#include "devserver/Door.h"
#include "devserver/SampleAccounts.h"
#include "devserver/SampleData.h"
#include "devserver/SampleReplies.h"
#include "platform/foundation/Json.h"

namespace devserver {

namespace {

namespace json = platform::json;

Reply coinRefusal(int code, const std::string& message)
{
    return sample::jsonReply({{"Code", code}, {"Message", message}, {"Data", nullptr}});
}

Reply coinSuccess(nlohmann::json data)
{
    return sample::jsonReply({{"Code", 0}, {"Message", ""}, {"Data", std::move(data)}});
}

// Now as the server writes its date-times, with milliseconds: "2026-12-14T16:20:05.318".
std::string coinServerNow()
{
    return RecordClock::nowWithMilliseconds();
}

constexpr int kCoinPageSize = 20;

Reply coinSessionEnded()
{
    return coinRefusal(40001, "登录已失效，请重新登录");
}

// Holds the per-run store state behind `mutex_`. Goods are not cached: each lookup reads
// `coin/goods.json` again.
class Coins {
public:
    Coins(DevServer& server, std::filesystem::path folder, std::shared_ptr<SampleAccounts> accounts,
          SampleOrders::AddressLookup addresses)
        : server_(server), folder_(std::move(folder)), accounts_(std::move(accounts)), addresses_(std::move(addresses))
    {
    }

    Reply goodsDetail(const RecordedRequest& request) const
    {
        const nlohmann::json goods = goodsById(request.queryValue("Id").value_or(""));
        return goods.is_object() ? coinSuccess(goods) : coinRefusal(10001, "该商品已下架");
    }

    // Checks the session, goods, count, price and address without the lock, then takes the lock
    // only to spend coins and record the order. A refused exchange therefore takes no order id and
    // spends nothing.
    Reply exchange(const RecordedRequest& request)
    {
        auto user = reader(request);
        if (!user)
            return coinRefusal(40001, "登录已失效，请重新登录");
        const std::string goodsId = request.formValue("Coupon_Idx").value_or("");
        const nlohmann::json goods = goodsById(goodsId);
        if (!goods.is_object() || json::textValue(json::member(goods, "State")) != "1")
            return coinRefusal(10001, "该商品已下架");
        const long long count = json::longValue(request.formValue("Count").value_or(""));
        if (count < 1 || count > json::longValue(json::member(goods, "OnceMaxCount")))
            return coinRefusal(10002, "兑换数量不正确");
        // Coins are whole: the whole part of the unit price times the count (a
        // price of 12.5 counts as 12), as the exchange form counts it.
        const long long total = json::longValue(json::member(goods, "PresentPrice")) * count;
        // The form's price must be exactly the decimal text of the total. For example, a count of
        // 3 at a whole price of 12 needs "36", and "36.0" is refused.
        if (request.formValue("Price").value_or("") != std::to_string(total))
            return coinRefusal(10003, "兑换金额不正确");
        const bool delivered = json::intValue(json::member(goods, "ProductType")) != 0;
        // The address is looked up for every exchange, but a missing one only refuses goods that
        // are delivered (a non-zero `ProductType`).
        nlohmann::json address = addresses_(*user, request.formValue("UserAddressIdx").value_or(""));
        if (delivered && address.is_null())
            return coinRefusal(10004, "请选择收货地址");

        std::lock_guard lock(mutex_);
        // Spending and numbering happen under one lock, so two exchanges by the same reader cannot
        // both pass on the same balance.
        if (!accounts_->spendCoins(*user, total))
            return coinRefusal(10005, "您的vu不足");
        // Ids come from a counter that grows by one per exchange. For example, the first order is
        // 20261214800001, the next 20261214800002.
        const std::string id = std::to_string(nextOrder_++);
        nlohmann::json order = {{"OrderIdx", id},
                                {"OrderNo", "VU" + id},
                                {"CommodityIdx", json::member(goods, "Idx")},
                                {"CommodityName", json::member(goods, "Title")},
                                {"CommodityUrl", json::member(goods, "Url")},
                                {"ProductType", delivered ? 1 : 0},
                                {"CreateDateTime", coinServerNow()},
                                {"ValidTime", json::member(goods, "ValidTime")},
                                {"ExtractionCode", delivered ? "" : "5271" + id.substr(id.size() - 8)},
                                {"UnitPrice", json::member(goods, "PresentPrice")},
                                {"Count", count},
                                {"TotalFee", total},
                                {"LeaveWord", request.formValue("LeaveWord").value_or("")},
                                {"Notice", json::member(goods, "Notice")},
                                {"UserAddress", delivered ? address : nlohmann::json(nullptr)}};
        // Orders are stored by reader and then by id text. `orderDetail` and `records` look them
        // up by that text.
        orders_[*user][id] = order;
        return coinSuccess({{"Order_Idx", id}});
    }

    Reply orderDetail(const RecordedRequest& request)
    {
        auto user = reader(request);
        if (!user)
            return coinRefusal(40001, "登录已失效，请重新登录");
        const std::string id = request.queryValue("OrderIdx").value_or("");
        std::lock_guard lock(mutex_);
        // Samples must be merged before the lookup, or a sample order would read as missing.
        loadSamples();
        // An unknown reader gets an empty order map here, so the lookup simply fails with 10001.
        auto& mine = orders_[*user];
        auto found = mine.find(id);
        if (found == mine.end())
            return coinRefusal(10001, "订单不存在");
        return coinSuccess(found->second);
    }

    // The store's banner ("Top", `coin/top.json`) and a page of its goods.
    Reply commodities(const RecordedRequest& request) const
    {
        // `goods.json` and `top.json` are read at each request, and the goods list is cut into a
        // page of `kCoinPageSize` (20 by default).
        const nlohmann::json all = sample::readJson(folder_ / "coin" / "goods.json", server_.baseUrl());
        return coinSuccess({{"Top", sample::readJson(folder_ / "coin" / "top.json", server_.baseUrl())},
                            {"List", sample::slice(all, request, "Page", "PageSize", kCoinPageSize)}});
    }

    Reply todayIntegral(const RecordedRequest& request)
    {
        auto user = reader(request);
        if (!user)
            return coinSessionEnded();
        std::lock_guard lock(mutex_);
        return coinSuccess(countsOf(*user));
    }

    // The daily sign-in: once while the server runs.
    Reply signIn(const RecordedRequest& request)
    {
        auto user = reader(request);
        if (!user)
            return coinSessionEnded();
        std::lock_guard lock(mutex_);
        // `insert` reports a duplicate through `.second == false`. The set is never cleared, so a
        // second sign-in by the same reader is refused for the rest of the run.
        if (!signedIn_.insert(*user).second)
            return coinRefusal(10001, "今天已经签到过了，明天再来吧");
        accounts_->addCoins(*user, SampleCoins::kSignInCoins);
        // `today_` only counts sign-ins, adding `kSignInCoins` each time. Exchanges lower the
        // total coins but not this figure.
        today_[*user] += SampleCoins::kSignInCoins;
        return coinSuccess(countsOf(*user));
    }

    // The reader's exchanges, newest first, each with the keys of a record row.
    Reply records(const RecordedRequest& request)
    {
        auto user = reader(request);
        if (!user)
            return coinSessionEnded();
        std::lock_guard lock(mutex_);
        loadSamples();
        std::vector<nlohmann::json> mine;
        for (const auto& [id, order] : orders_[*user])
            mine.push_back(order);
        // By id, which grows with every exchange made (the samples' too): the
        // times of the clock may tie, or lie before the samples' on a test's clock.
        std::sort(mine.begin(), mine.end(), [](const nlohmann::json& a, const nlohmann::json& b) {
            // Ids compare as numbers, so "9" sorts below "10". Plain text comparison would put it
            // above.
            return json::longValue(a["OrderIdx"]) > json::longValue(b["OrderIdx"]);
        });
        nlohmann::json list = nlohmann::json::array();
        for (auto& order : mine) {
            // Each row copies the order and adds `OrderId`, the goods' current `Image` and a state
            // of 1. The stored order is left unchanged.
            order["OrderId"] = order["OrderIdx"];
            order["CommodityImage"] = json::member(goodsById(json::textValue(order["CommodityIdx"])), "Image");
            order["OrdersState"] = 1;
            list.push_back(std::move(order));
        }
        // `Total` counts every order of the reader, while `Data` holds only the requested page.
        return coinSuccess({{"Data", sample::slice(list, request, "Page", "PageSize", kCoinPageSize)},
                            {"Total", list.size()}});
    }

    // A server page of the folder `coin`, whatever the address's id.
    Reply page(const char* name) const
    {
        auto text = SampleData::readText(folder_ / "coin" / name, server_.baseUrl());
        if (!text)
            return {404, "", "text/plain; charset=utf-8", {}};
        Reply reply;
        reply.contentType = "text/html; charset=utf-8";
        reply.body = std::move(*text);
        return reply;
    }

private:
    // A reader exists only for a token the accounts know; otherwise callers answer code 40001.
    std::optional<std::string> reader(const RecordedRequest& request) const
    {
        return accounts_->reader(Door::token(request));
    }

    nlohmann::json goodsById(const std::string& id) const
    {
        const nlohmann::json all = sample::readJson(folder_ / "coin" / "goods.json", server_.baseUrl());
        // An empty id or a goods file that is not an array finds nothing. With duplicate `Idx`
        // values, the first in file order wins.
        if (all.is_array() && !id.empty())
            for (const auto& goods : all)
                if (json::textValue(json::member(goods, "Idx")) == id)
                    return goods;
        return nullptr;
    }

    // The reader's total and today's coins and whether the reader signed in. The mutex is held.
    nlohmann::json countsOf(const std::string& user)
    {
        return {{"AllIntegral", accounts_->coins(user)},
                {"ToDayIntegral", today_[user]},
                {"IsSignIn", signedIn_.count(user) > 0}};
    }

    // The sample orders of `coin/orders.json`, by reader, once.
    void loadSamples()
    {
        if (samplesLoaded_)
            return;
        // The flag is set before reading, so a missing or malformed `orders.json` is not read
        // again later in the run.
        samplesLoaded_ = true;
        const nlohmann::json sample = sample::readJson(folder_ / "coin" / "orders.json", server_.baseUrl());
        if (!sample.is_object())
            return;
        for (const auto& [user, list] : sample.items())
            for (const auto& order : list.is_array() ? list : nlohmann::json::array())
                orders_[user].try_emplace(json::textValue(json::member(order, "OrderIdx")), order);
    }

    DevServer& server_;
    std::filesystem::path folder_;
    std::shared_ptr<SampleAccounts> accounts_;
    SampleOrders::AddressLookup addresses_;
    std::mutex mutex_;
    bool samplesLoaded_ = false;
    // Coins gained today by each reader through sign-ins.
    std::map<std::string, long long> today_;
    std::set<std::string> signedIn_;
    // Orders by reader, then by order id text.
    std::map<std::string, std::map<std::string, nlohmann::json>> orders_;
    long long nextOrder_ = 20261214800001LL;
};

} // namespace

void SampleCoins::install(DevServer& server, const std::filesystem::path& folder,
                          std::shared_ptr<Door> door, SampleOrders::AddressLookup addresses)
{
    // This aliasing pointer shares ownership of `door` while pointing at its accounts, so the
    // `Door` lives as long as `Coins` does.
    std::shared_ptr<SampleAccounts> accounts(door, &door->accounts());
    // Every route's lambda holds a copy of this pointer, so the store lives as long as any
    // handler.
    auto coins = std::make_shared<Coins>(server, folder, std::move(accounts), std::move(addresses));
    server.handle("GET", "/api/User/QueryIntegralCommodity",
                  [coins](const RecordedRequest& request) { return coins->commodities(request); });
    server.handle("GET", "/api/User/GetUserToDayIntegral",
                  [coins](const RecordedRequest& request) { return coins->todayIntegral(request); });
    server.handle("GET", "/api/User/SignIn", [coins](const RecordedRequest& request) { return coins->signIn(request); });
    server.handle("GET", "/api/User/QueryMyIntegralOrders",
                  [coins](const RecordedRequest& request) { return coins->records(request); });
    // The prefix routes ignore the rest of the path, so every id gets the same page.
    server.handlePrefix("GET", "/ui/Activity/rules/", [coins](const RecordedRequest&) { return coins->page("rules.html"); });
    server.handlePrefix("GET", "/ui/Activity/UserCoinDetails/",
                        [coins](const RecordedRequest&) { return coins->page("details.html"); });
    server.handle("GET", "/api/User/GetIntegralCommodityDetail",
                  [coins](const RecordedRequest& request) { return coins->goodsDetail(request); });
    server.handle("POST", "/api/User/GenerateIntegralOrders",
                  [coins](const RecordedRequest& request) { return coins->exchange(request); });
    server.handle("GET", "/api/User/GetOrderDetail",
                  [coins](const RecordedRequest& request) { return coins->orderDetail(request); });
}

} // namespace devserver
