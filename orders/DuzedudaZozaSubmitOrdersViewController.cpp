#include "orders/DuzedudaZozaSubmitOrdersViewController.h"

void DuzedudaZozaSubmitOrdersViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setBackTitle("提交订单", true);
}
