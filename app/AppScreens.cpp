/*
 * Registers the screens of five libraries by calling each one's registerAll in turn: news, local,
 * mall, orders, then user.
 */
#include "app/AppScreens.h"

#include "local/LocalScreens.h"
#include "mall/MallScreens.h"
#include "news/NewsScreens.h"
#include "orders/OrdersScreens.h"
#include "user/UserScreens.h"

void AppScreens::registerAll()
{
    NewsScreens::registerAll();
    LocalScreens::registerAll();
    MallScreens::registerAll();
    OrdersScreens::registerAll();
    UserScreens::registerAll();
}
