#pragma once

#include <string>

#include "core/BaseViewController.h"
#include "core/GoodsOrderScreen.h"

// The coin exchange form "提交订单" for one coin goods, whose id the goods page
// sets before the push.
class OrangeCoinSubmitOrdersViewController : public BaseViewController, public GoodsOrderScreen {
public:
    std::string className() const override { return "OrangeCoinSubmitOrdersViewController"; }

    void viewDidLoad() override;

    void setGoodsId(const std::string& goodsId) override { goodsId_ = goodsId; }
    const std::string& goodsId() const override { return goodsId_; }

private:
    std::string goodsId_;
};
