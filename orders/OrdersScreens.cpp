#include "orders/OrdersScreens.h"

#include <memory>

#include "core/ScreenFactory.h"
#include "orders/AddressesListTViewController.h"
#include "orders/DuzedudaZozaSubmitOrdersViewController.h"
#include "orders/MineUpdateAddressTViewController.h"
#include "orders/OrdersClassifyTViewController.h"

void OrdersScreens::registerAll()
{
    // The flash sale and the goods pages of the mall open it through GoodsOrderScreen.
    ScreenFactory::registerScreen("DuzedudaZozaSubmitOrdersViewController",
                                  [] { return std::make_shared<DuzedudaZozaSubmitOrdersViewController>(); });
    // The user centre opens the address book by class name.
    ScreenFactory::registerScreen("AddressesListTViewController",
                                  [] { return std::make_shared<AddressesListTViewController>(); });
    ScreenFactory::registerScreen("MineUpdateAddressTViewController",
                                  [] { return std::make_shared<MineUpdateAddressTViewController>(); });
    // The user centre's orders button opens it.
    ScreenFactory::registerScreen("OrdersClassifyTViewController",
                                  [] { return std::make_shared<OrdersClassifyTViewController>(); });
}
