#pragma once

#include <string>

#include "core/BaseViewController.h"
#include "core/GoodsOrderScreen.h"

// The mall's order form "提交订单" for one goods item, whose id the opener sets
// before the push.
class DuzedudaZozaSubmitOrdersViewController : public BaseViewController, public GoodsOrderScreen {
public:
    std::string className() const override { return "DuzedudaZozaSubmitOrdersViewController"; }

    void viewDidLoad() override;

    void setGoodsId(const std::string& goodsId) override { goodsId_ = goodsId; }
    const std::string& goodsId() const override { return goodsId_; }

private:
    std::string goodsId_;
};
