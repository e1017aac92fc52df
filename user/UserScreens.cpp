#include "user/UserScreens.h"

#include <memory>

#include "core/ScreenFactory.h"
#include "core/WebShopUserCache.h"
#include "user/AboutUsViewController.h"
#include "user/CacheUserInfo.h"
#include "user/InviteCodeViewController.h"
#include "user/MineViewController.h"
#include "user/MyCenterViewController.h"
#include "user/MyIntegralViewController.h"
#include "user/MyRecordViewController.h"
#include "user/MyCollectViewController.h"
#include "user/OrangeCoinOrdersDetailViewController.h"
#include "user/OrangeCoinStoreViewController.h"
#include "user/OrangeCoinSubmitOrdersViewController.h"
#include "user/SetMyViewController.h"
#include "user/ShareSettingViewController.h"

void UserScreens::registerAll()
{
    ScreenFactory::registerScreen("MineViewController", [] { return std::make_shared<MineViewController>(); });
    // The user centre opens the favourites by class name.
    ScreenFactory::registerScreen("MyCollectViewController", [] { return std::make_shared<MyCollectViewController>(); });
    // The core opens it after a registration through InviteCodeScreen.
    ScreenFactory::registerScreen("InviteCodeViewController",
                                  [] { return std::make_shared<InviteCodeViewController>(); });
    // The titled web page of the local library opens the coin store.
    ScreenFactory::registerScreen("OrangeCoinStoreViewController",
                                  [] { return std::make_shared<OrangeCoinStoreViewController>(); });
    // The coin centre and its screens, which the user tab opens for a signed-in reader.
    ScreenFactory::registerScreen("MyCenterViewController", [] { return std::make_shared<MyCenterViewController>(); });
    ScreenFactory::registerScreen("MyIntegralViewController",
                                  [] { return std::make_shared<MyIntegralViewController>(); });
    ScreenFactory::registerScreen("MyRecordViewController", [] { return std::make_shared<MyRecordViewController>(); });
    // The goods page of the mall opens it for coin goods through GoodsOrderScreen.
    ScreenFactory::registerScreen("OrangeCoinSubmitOrdersViewController",
                                  [] { return std::make_shared<OrangeCoinSubmitOrdersViewController>(); });
    // The settings screen, opened from the user tab, and the two screens it pushes.
    ScreenFactory::registerScreen("SetMyViewController", [] { return std::make_shared<SetMyViewController>(); });
    ScreenFactory::registerScreen("ShareSettingViewController",
                                  [] { return std::make_shared<ShareSettingViewController>(); });
    ScreenFactory::registerScreen("AboutUsViewController", [] { return std::make_shared<AboutUsViewController>(); });
    // The exchange records open it for a tapped exchange through CoinOrderScreen.
    ScreenFactory::registerScreen("OrangeCoinOrdersDetailViewController",
                                  [] { return std::make_shared<OrangeCoinOrdersDetailViewController>(); });
    // The login screen of the core fills the web-shop user cache of this library.
    WebShopUserCache::setProvider([]() -> WebShopUserCache& { return CacheUserInfo::sharedManage(); });
}
