#pragma once

#include <string>

// The coin order detail as the screens that list exchanges open it, by class
// name through ScreenFactory ("OrangeCoinOrdersDetailViewController"): make
// it, cast it to this interface, set the order id, push it.
class CoinOrderScreen {
public:
    virtual ~CoinOrderScreen() = default;

    virtual void setOrderId(const std::string& orderId) = 0;
};
