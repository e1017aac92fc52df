#include "user/OrangeCoinSubmitOrdersViewController.h"

void OrangeCoinSubmitOrdersViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setBackTitle("提交订单", true);
}
