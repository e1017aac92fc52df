#pragma once

#include <string>

// The mall's order form, opened by class name through ScreenFactory
// ("DuzedudaZozaSubmitOrdersViewController") by the screens that sell goods:
// make it, cast it to this interface, set the goods id, push it.
class GoodsOrderScreen {
public:
    virtual ~GoodsOrderScreen() = default;

    virtual void setGoodsId(const std::string& goodsId) = 0;
    virtual const std::string& goodsId() const = 0;
};
