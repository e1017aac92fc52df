#include "orders/payView.h"

#include "core/RQAppDelegate.h"
#include "platform/clients/AlipayClient.h"
#include "platform/foundation/WeakCall.h"

payView::payView(const platform::Rect& frame) : platform::View(frame), appDelegate(std::make_shared<RQAppDelegate>())
{
}

void payView::payWithAlipay(const std::string& orderString)
{
    platform::AlipayClient::shared().payOrder(orderString, kAlipayScheme,
                                              platform::weakCall(appDelegate, &RQAppDelegate::AlipayDoWithResult));
}
