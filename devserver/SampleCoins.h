#pragma once

#include <filesystem>
#include <memory>

#include "devserver/SampleOrders.h"

namespace devserver {

class DevServer;
class SampleAccounts;

// The stand-in account server's side of the coin points store: the coin goods
// of `coin/goods.json` ("User/GetIntegralCommodityDetail"), exchanges
// ("User/GenerateIntegralOrders"), which check the count, the price in whole
// coins, the delivery address and the reader's coins, and the coin orders
// ("User/GetOrderDetail"), the samples of `coin/orders.json` and the ones made
// while the server runs (kept in memory only). Exchanges and orders need a
// reader's session token, else Code 40001.
class SampleCoins {
public:
    static void install(DevServer& server, const std::filesystem::path& folder,
                        std::shared_ptr<SampleAccounts> accounts, SampleOrders::AddressLookup addresses);
};

} // namespace devserver
