#pragma once

#include <memory>
#include <string>

#include "orders/OrdersDetailKeyValueTCell.h"

class OrdersClassifyModel;

namespace platform {
class Button;
}

// The goods row (row 0) and the shop row (row 1) of the mall order detail,
// with an arrow: a tap opens the goods or the shop page.
class OrdersDetailAccessoryIndicatorTCell : public OrdersDetailKeyValueTCell {
public:
    static constexpr const char* kReuseIdentifier = "OrdersDetailAccessoryIndicatorTCell";

    OrdersDetailAccessoryIndicatorTCell();
    std::string className() const override { return "OrdersDetailAccessoryIndicatorTCell"; }

    void setOrderModel(std::shared_ptr<OrdersClassifyModel> model);

    std::shared_ptr<platform::Button> accessoryIndicatorButton;
    std::shared_ptr<OrdersClassifyModel> orderModel;
};
