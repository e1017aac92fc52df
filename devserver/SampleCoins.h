#pragma once

#include <filesystem>
#include <memory>

#include "devserver/SampleOrders.h"

namespace devserver {

class DevServer;
class Door;

// The stand-in account server's side of the coin points store: the coin goods
// of `coin/goods.json`, paged under the banner of `coin/top.json`
// ("User/QueryIntegralCommodity") and one by one
// ("User/GetIntegralCommodityDetail"); each reader's coins (the one count of
// SampleAccounts, which the profile tells too) and the daily sign-in
// ("User/GetUserToDayIntegral", "User/SignIn"); the reader's exchange
// records, newest first ("User/QueryMyIntegralOrders"); the coin rules and
// coin details pages under `ui/Activity/`; exchanges
// ("User/GenerateIntegralOrders"), which check the count, the price (the whole
// part of the unit price times the count), the delivery address and the
// reader's coins, and the coin orders ("User/GetOrderDetail"), the samples of
// `coin/orders.json` and the ones made while the server runs (kept in memory
// only). What is a reader's needs the reader's session token, else Code 40001.
class SampleCoins {
public:
    // Coins a daily sign-in brings.
    static constexpr int kSignInCoins = 10;

    static void install(DevServer& server, const std::filesystem::path& folder,
                        std::shared_ptr<Door> door, SampleOrders::AddressLookup addresses);
};

} // namespace devserver
