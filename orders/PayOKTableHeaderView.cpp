/*
 * Builds a header that is as wide as the screen and kHeight tall, over white. It holds a centred,
 * theme-tinted 60-point image with a centred prompt beneath it.
 */
#include "orders/PayOKTableHeaderView.h"

#include "core/RQAppDelegate.h"
#include "orders/OrderFormViews.h"
#include "platform/ui/Device.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

PayOKTableHeaderView::PayOKTableHeaderView()
    : platform::View(platform::Rect{0, 0, platform::Device::screenSize().width, kHeight})
{
    const double width = platform::Device::screenSize().width;
    // (width - 60) / 2 centres the image; on a 375-wide screen x is 157.5.
    promptImgView = std::make_shared<platform::ImageView>(platform::Rect{(width - 60) / 2, 20, 60, 60});
    promptImgView->setImage(OrderFormViews::themeTinted("payOK"));
    promptLabel = OrderFormViews::label({0, 90, width, 24}, 17, RQAppDelegate::getChooseColor(), "恭喜您，支付成功！");
    promptLabel->setTextAlignment(platform::TextAlignment::Center);
    addSubview(promptImgView);
    addSubview(promptLabel);
    setBackgroundColor(platform::Color::white());
}
