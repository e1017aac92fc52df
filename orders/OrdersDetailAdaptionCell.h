#pragma once

#include <memory>
#include <string>

#include "platform/ui/TableViewCell.h"

class ExchangeOKOrderModel;
class OrdersClassifyModel;

// The notice row at the end of both order details ("消费须知" of a mall order,
// "兑换须知" of a coin order), as high as its text.
class OrdersDetailAdaptionCell : public platform::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "OrdersDetailAdaptionCell";

    OrdersDetailAdaptionCell();
    std::string className() const override { return "OrdersDetailAdaptionCell"; }

    // The mall order's notice under its caption, or "  无消费须知".
    void setDuzedudaZozaOrderModel(std::shared_ptr<OrdersClassifyModel> model);
    // The coin order's notice under its caption, or "    暂无兑换须知".
    void setOrderModel(std::shared_ptr<ExchangeOKOrderModel> model);
    // The mall order's notice alone, unstyled, or "无消费须知".
    void setModel(std::shared_ptr<OrdersClassifyModel> model);
    // Makes the cell as high as its text, measured at 15 pt within the screen
    // width less 20, plus 30; the screens read the height from the frame.
    void cellAdaptionHeight();

    std::shared_ptr<OrdersClassifyModel> model;
    std::shared_ptr<OrdersClassifyModel> duzedudaZozaOrderModel;
    std::shared_ptr<ExchangeOKOrderModel> orderModel;

private:
    void prepareStyle();
    void showCaptioned(const std::string& text);
};
