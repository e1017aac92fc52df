/*
 * Fills the goods and shop rows of a mall order detail: the cell keeps its base's key/value layout
 * at 44 points high and adds an arrow at the right edge. setOrderModel then picks the key and
 * value by the record's indexPath row.
 */
#include "orders/OrdersDetailAccessoryIndicatorTCell.h"

#include "orders/OrderFormViews.h"
#include "orders/OrdersClassifyModel.h"
#include "platform/foundation/Json.h"
#include "platform/ui/Button.h"
#include "platform/ui/Device.h"

OrdersDetailAccessoryIndicatorTCell::OrdersDetailAccessoryIndicatorTCell()
    : OrdersDetailKeyValueTCell(kReuseIdentifier, 44)
{
    const double width = platform::Device::screenSize().width;
    // The 20-point arrow starts 30 points from the right edge and 12 down, which centres it in the
    // 44-point row ((44 − 20) / 2 = 12).
    accessoryIndicatorButton = std::make_shared<platform::Button>(platform::Rect{width - 30, 12, 20, 20});
    accessoryIndicatorButton->setImage(OrderFormViews::themeTinted("arrow_right"));
    // The row itself takes the tap; the arrow only shows that it leads on.
    accessoryIndicatorButton->setUserInteractionEnabled(false);
    contentView()->addSubview(accessoryIndicatorButton);
}

void OrdersDetailAccessoryIndicatorTCell::setOrderModel(std::shared_ptr<OrdersClassifyModel> model)
{
    orderModel = std::move(model);
    if (!orderModel)
        return;
    // Only rows 0 and 1 set texts. Any other row, or a null record, never calls show, so a reused
    // cell keeps the texts it had.
    if (orderModel->indexPath.row == 0)
        show("商品名称", platform::json::textValue(orderModel->OrderName));
    else if (orderModel->indexPath.row == 1)
        show("店铺名称", platform::json::textValue(orderModel->MerchantName));
}
