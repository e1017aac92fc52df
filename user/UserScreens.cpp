#include "user/UserScreens.h"

#include <memory>

#include "core/ScreenFactory.h"
#include "core/WebShopUserCache.h"
#include "user/CacheUserInfo.h"
#include "user/InviteCodeViewController.h"
#include "user/MineViewController.h"

void UserScreens::registerAll()
{
    ScreenFactory::registerScreen("MineViewController", [] { return std::make_shared<MineViewController>(); });
    // The core opens it after a registration through InviteCodeScreen.
    ScreenFactory::registerScreen("InviteCodeViewController",
                                  [] { return std::make_shared<InviteCodeViewController>(); });
    // The login screen of the core fills the web-shop user cache of this library.
    WebShopUserCache::setProvider([]() -> WebShopUserCache& { return CacheUserInfo::sharedManage(); });
}
