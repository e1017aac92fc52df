#include "orders/OrdersScreens.h"

#include <memory>

#include "core/ScreenFactory.h"
#include "orders/DuzedudaZozaSubmitOrdersViewController.h"

void OrdersScreens::registerAll()
{
    // The flash sale and the goods pages of the mall open it through GoodsOrderScreen.
    ScreenFactory::registerScreen("DuzedudaZozaSubmitOrdersViewController",
                                  [] { return std::make_shared<DuzedudaZozaSubmitOrdersViewController>(); });
}
